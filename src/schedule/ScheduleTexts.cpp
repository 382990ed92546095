// The texts of 予約: its refusals, the task scheduler's failures and the
// state of a task as the dialog shows it.

#include "schedule/ScheduleTexts.h"

#include "errors/Figures.h"
#include "schedule/RunMode.h"

namespace horumina {

namespace {

std::string notSavedMessage(EScheduleNotSavedError::Reason reason, std::string_view scriptPath)
{
    using Reason = EScheduleNotSavedError::Reason;
    switch (reason) {
    case Reason::NoFile: return ScheduleNoFileText(scriptPath);
    case Reason::Unsaved:
        return "画面のバッチファイルの内容が " + std::string(scriptPath) +
               " に保存されていません。先に「作成」で保存してから予約してください";
    }
    return std::string(scriptPath);
}

}  // namespace

EScheduleNotSavedError::EScheduleNotSavedError(Reason reason, std::string_view scriptPath)
    : Exception(notSavedMessage(reason, scriptPath)), reason_(reason)
{
}

ETemporaryProgramError::ETemporaryProgramError(std::string_view programPath)
    : Exception("ホルミナが一時フォルダから起動されています:\n" + std::string(programPath) +
                "\n\nzip ファイルを開いたまま中の horumina.exe を起動すると、こうなります。"
                "一時フォルダはあとで消されるため、ここから予約したタスクはいずれ実行できなくなります。"
                "zip を右クリックして「すべて展開」でフォルダに展開し、展開した horumina.exe "
                "を起動してから予約してください")
{
}

std::string UnknownScheduleValue()
{
    return "不明";
}

std::string LastResultText(std::optional<std::uint32_t> code)
{
    if (!code)
        return UnknownScheduleValue();
    switch (*code) {
    // XCOPY's exit codes, which the batch file's run ends with.
    case 0: return "正常に終わりました";
    case 1: return "コピーするファイルがありませんでした";
    case 2: return "中断されました";
    case 4: return "ドライブやフォルダが見つからないなど、始められませんでした";
    case 5: return "書き込みに失敗しました";
    // The program's own ends of a run; its log says more.
    case kScheduledRunLogIncomplete: return "ログを最後まで書けませんでした (ディスクがいっぱいなど)";
    case kScheduledRunFilesLeft: return "コピーされなかったファイルがあります (ログを見てください)";
    case kScheduledRunStopped:
        return "ホルミナが実行を止めました (同じ出力を繰り返した、答えを待つ質問が出た、"
               "または時間を過ぎたため。理由はログにあります)";
    case kScheduledRunNotStarted:
        return "実行は始まりませんでした (予約できない状態だったか、始められなかったため。"
               "理由はログにあります)";
    // The task scheduler's own values where a run has no exit code yet, or
    // none at all.
    case 0x00041301: return "実行中です";
    case 0x00041303: return "まだ実行されていません";
    case 0x00041306: return "タスク スケジューラが実行を終わらせました (時間の上限か、手で終了したため)";
    case 0x00041325: return "実行の順番を待っています";
    case 0x8004131F: return "前の実行がまだ続いていたため、実行しませんでした";
    case 0x80070002:
    case 0x80070003: return "horumina.exe が見つからず、実行できませんでした (「登録」し直すと直ります)";
    case 0x8007010B: return "バッチファイルのフォルダが見つからず、実行できませんでした";
    case 0xC000013A: return "Windows の終了かサインアウトで、実行が中断されました";
    default: break;
    }
    // A small code is what the batch file's last command ended with; a large
    // one a failure of the system's, in its own numbering.
    if (*code < 0x10000)
        return "バッチファイルが終了コード " + std::to_string(*code) + " で終わりました";
    return std::string("実行できなかったか、途中で異常終了しました (コード ") + HexCode(*code) + ")";
}

std::string LastResultText(std::optional<std::uint32_t> code, const std::optional<std::string>& totals)
{
    std::string text = LastResultText(code);
    // Only a run of the program's own leaves totals, and it ends with a
    // code of one byte.
    if (code && *code <= kScheduledRunNotStarted && totals)
        text += " (" + *totals + ")";
    return text;
}

std::string UnattendedOverwriteNote()
{
    return "予約した実行では、確認なしで上書きします (COPYCMD=/Y)";
}

std::string ScheduleValueText(const std::optional<std::string>& value)
{
    return value && !value->empty() ? *value : UnknownScheduleValue();
}

std::string NoNextRunText()
{
    return "なし";
}

std::string TaskStateText(TaskState state)
{
    switch (state) {
    case TaskState::Unknown: return "不明 (タスク スケジューラに問い合わせられませんでした)";
    case TaskState::NotRegistered: return "登録されていません";
    case TaskState::Registered: return "登録されています";
    case TaskState::RegisteredScheduleUnread: return "登録されています (予定は読み取れませんでした)";
    case TaskState::RegisteredNoTriggers: return "登録されています (このシステムでは予定を表示できません)";
    case TaskState::RegisteredDisabled: return "無効になっています (「登録」で有効に戻ります)";
    }
    return UnknownScheduleValue();
}

std::string TaskProgramText(bool registered, const std::optional<std::string>& program)
{
    if (!registered)
        return NoNextRunText();
    return ScheduleValueText(program);
}

std::string TaskProgramNoteText(TaskProgramNote note, bool scheduleShown)
{
    // Where the dialog shows no schedule, 登録 waits for one: the note says
    // so, rather than pointing at a button that is greyed.
    const std::string press = std::string(scheduleShown ? "" : "いつ実行するかを選んで") +
                              "「登録」を押すと、この horumina.exe に切り替えます";
    switch (note) {
    case TaskProgramNote::None: return {};
    case TaskProgramNote::Other:
        return "このタスクは、いま使っているものとは別の場所の horumina.exe を実行します "
               "(フォルダを移したか、新しい版に更新したため)。" +
               press;
    case TaskProgramNote::Gone:
        return "このタスクが実行する horumina.exe はもうありません (フォルダを移したか、削除したか、"
               "新しい版に更新したため)。このままでは実行されません。" +
               press;
    }
    return {};
}

std::string WholeFilePlanNote(std::size_t line)
{
    return "このバッチファイルには、ホルミナが書かない行 (" + std::to_string(line) +
           " 行目など) があるため、ひとつのファイルとして実行します。項目ごとの成否は分からず、"
           "分かるのは最後のコマンドの結果だけです";
}

std::string ScheduleUnavailableHint()
{
    return "予約は Windows のタスク スケジューラで実行するため、Windows でだけ使えます";
}

namespace {

std::string schedulerMessage(std::uint32_t code, std::string_view systemMessage)
{
    // A code without the failure bit is a success that carries a warning:
    // the task is there, but may not start as set (some of its triggers
    // will not start it).
    const bool warning = code != 0 && (code & 0x80000000u) == 0;
    std::string message = warning ? "タスクは登録しましたが、指定したとおりには実行されないことがあります。"
                                  : "タスク スケジューラの操作に失敗しました。";
    // The system's messages end in a full stop and a line break of their own.
    std::string text(systemMessage);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!text.empty())
        message += "\n" + text;
    if (code != 0)
        message += (text.empty() ? (warning ? "\nコード " : "\nエラー ") : " (") + HexCode(code) +
                   (text.empty() ? "" : ")");
    return message;
}

// Why a task's files must be the user's alone, and where to keep them: a
// scheduled run starts them in the user's name.
constexpr const char* kOwnFoldersAdvice =
    "\n予約した実行はあなたの権限で動くため、ほかの人が変更できるファイルを実行すると、"
    "その人のプログラムがあなたとして動いてしまいます。ホルミナは自分のユーザー フォルダの中 "
    "(%LOCALAPPDATA%\\Programs など) に展開し、バッチファイルも自分のフォルダ (デスクトップ、"
    "ドキュメントなど) に置いてください";

// What to do where a task's batch file moved or went: the task still names
// the old place.
constexpr const char* kMovedAdvice =
    "移したか名前を変えた場合は、新しい場所のバッチファイルをホルミナで開いて予約し直してください "
    "(このタスクは、予約の画面の「解除」で消せます)";

std::string planMessage(const PlanRefusal& refusal, RefusalWords words)
{
    using Reason = PlanRefusal::Reason;
    const bool run = words == RefusalWords::Run;
    // Where 予約 says it cannot register the file, a run says it did not run it.
    const std::string refused = run ? "実行しませんでした" : "予約できません";
    const std::string& file = refusal.path;
    const std::string& name = refusal.subject;
    const std::string entry = std::to_string(refusal.entry);
    switch (refusal.reason) {
    case Reason::Missing:
        if (!run)
            return ScheduleNoFileText(file);
        return "バッチファイル " + file + " がないため、実行しませんでした。" + kMovedAdvice;
    case Reason::FolderGone:
        return "バッチファイルのフォルダ " + name + " がないため、" + refused + "。" + kMovedAdvice;
    case Reason::AmbiguousPath: return AmbiguousPathText(file, name, refusal.other);
    case Reason::Empty:
        return "バッチファイル " + file + " にはコピーする項目がないため、" + refused +
               "。ホルミナで開いて項目を追加し、「作成」で保存してください";
    case Reason::AsksEveryRun:
        return file + " の " + entry + " 行目の項目「" + name +
               "」はファイルを作成する前に確認メッセージを出す (/P) ため、" + refused +
               "。予約した実行では、確認に答える人がいません";
    case Reason::WaitsForKey:
        return file + " の " + entry + " 行目の項目「" + name +
               "」はコピーを始める前にキーが押されるのを待つ (/W) ため、" + refused +
               "。予約した実行では、キーを押す人がいません";
    case Reason::VariableInPath:
        return "パス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、" + refused +
               "。フォルダ名かファイル名を変えてください";
    case Reason::VariableInProgram:
        return "ホルミナのパス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、予約できません。"
               "ホルミナを別のフォルダに置いてください";
    case Reason::FolderTooLong:
        return "フォルダ " + name + " のパスは " + entry +
               " 文字を超えていて、cmd がそこで実行できないため、" + refused +
               "。もっと短いパスのフォルダに保存してください";
    case Reason::ProgramTooLong:
        return "ホルミナのパス " + file + " は " + entry +
               " 文字を超えているため、タスク スケジューラに登録できません。"
               "ホルミナをもっと短いパスのフォルダに置いてください";
    case Reason::LogNotOurs:
        if (run)
            return "ログのファイル " + name +
                   " はホルミナが作ったものではないため、置き換えず、実行しませんでした。"
                   "このファイルの名前を変えるか、別のフォルダに移してください";
        return "ログのファイル " + name +
               " はホルミナが作ったものではないため、置き換えません。予約するには、"
               "このファイルの名前を変えるか、別のフォルダに移してください";
    case Reason::LogIsLink:
        return "ログのファイル " + name +
               " はリンク (またはほかの名前も持つファイル) で、その先のファイルを" +
               "書き換えてしまうため、" + refused + "。このリンクを消すか、別のフォルダに移してください";
    case Reason::OthersMayChange:
        return file + " は " + name + " も変更できるため、" + refused + "。" + kOwnFoldersAdvice;
    case Reason::NoPermissions:
        return file +
               " のドライブはアクセス許可を記録しない (FAT など) "
               "ため、ほかの人が変更できないことを確かめられず、" +
               refused + "。" + kOwnFoldersAdvice;
    case Reason::AccessUnread:
        return file + " のアクセス許可を読み取れなかったため、" + refused + " (" + name + ")。" +
               kOwnFoldersAdvice;
    case Reason::AccessUnknown:
        return file + " のアクセス許可にホルミナが判断できない項目があるため、" + refused + "。" +
               kOwnFoldersAdvice;
    }
    return file;
}

}  // namespace

std::string ScheduleNoFileText(std::string_view scriptPath)
{
    return "バッチファイル " + std::string(scriptPath) +
           " がありません。先に「作成」で保存してから予約してください";
}

std::string ScheduleSavedPlanQuestion(std::string_view scriptPath)
{
    return "一覧は空ですが、" + std::string(scriptPath) +
           " には前に保存した内容があります。このファイルを開いて予約しますか？";
}

EScheduleError::EScheduleError(std::uint32_t code, std::string_view systemMessage)
    : Exception(schedulerMessage(code, systemMessage)), code_(code)
{
}

EScheduleError::EScheduleError(std::string message) : Exception(std::move(message)) {}

EScheduleError EScheduleError::NoSignedInUser()
{
    return EScheduleError(
        std::string("サインインしているユーザーの名前を読み取れなかったため、予約できません。"));
}

EScheduleError EScheduleError::Unavailable()
{
    return EScheduleError(ScheduleUnavailableHint());
}

ESchedulePlanError::ESchedulePlanError(PlanRefusal refusal)
    : Exception(planMessage(refusal, RefusalWords::Schedule)), refusal_(std::move(refusal))
{
}

ESchedulePlanError::ESchedulePlanError(Reason reason, std::string_view path, std::string_view subject,
                                       std::size_t entry)
    : ESchedulePlanError(PlanRefusal{reason, std::string(path), std::string(subject), entry, {}})
{
}

std::string PlanRefusalText(const PlanRefusal& refusal, RefusalWords words)
{
    return planMessage(refusal, words);
}

}  // namespace horumina
