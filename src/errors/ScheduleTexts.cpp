#include "errors/ScheduleTexts.h"

#include <cstdio>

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
    case 252: return "ログを最後まで書けませんでした (ディスクがいっぱいなど)";
    case 253: return "コピーされなかったファイルがあります (ログを見てください)";
    case 254:
        return "ホルミナが実行を止めました (同じ出力を繰り返した、答えを待つ質問が出た、"
               "または時間を過ぎたため。理由はログにあります)";
    case 255:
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
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(*code));
    // A small code is what the batch file's last command ended with; a large
    // one a failure of the system's, in its own numbering.
    if (*code < 0x10000)
        return "バッチファイルが終了コード " + std::to_string(*code) + " で終わりました";
    return std::string("実行できなかったか、途中で異常終了しました (コード ") + hex + ")";
}

std::string LastResultText(std::optional<std::uint32_t> code, const std::optional<std::string>& totals)
{
    std::string text = LastResultText(code);
    // Only a run of the program's own leaves totals, and it ends with a
    // code of one byte.
    if (code && *code <= 0xFF && totals)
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

std::string TaskProgramNoteText(TaskProgramNote note)
{
    switch (note) {
    case TaskProgramNote::None: return {};
    case TaskProgramNote::Other:
        return "このタスクは、いま使っているものとは別の場所の horumina.exe を実行します "
               "(フォルダを移したか、新しい版に更新したため)。「登録」を押すと、この horumina.exe "
               "に切り替えます";
    case TaskProgramNote::Gone:
        return "このタスクが実行する horumina.exe はもうありません (フォルダを移したか、削除したか、"
               "新しい版に更新したため)。このままでは実行されません。「登録」を押すと、この horumina.exe "
               "に切り替えます";
    }
    return {};
}

std::string ScheduleUnavailableHint()
{
    return "予約は Windows のタスク スケジューラで実行するため、Windows でだけ使えます";
}

}  // namespace horumina
