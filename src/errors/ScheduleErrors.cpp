// The texts of 予約: the task scheduler's failures and the plans it refuses.

#include "errors/Errors.h"

#include <cstdio>

namespace horumina {

namespace {

std::string hexCode(std::uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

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
        message += (text.empty() ? (warning ? "\nコード " : "\nエラー ") : " (") + hexCode(code) +
                   (text.empty() ? "" : ")");
    return message;
}

std::string planMessage(ESchedulePlanError::Reason reason, std::string_view path, std::string_view subject,
                        std::size_t entry)
{
    using Reason = ESchedulePlanError::Reason;
    const std::string file(path);
    const std::string name(subject);
    switch (reason) {
    case Reason::Missing: return ScheduleNoFileText(file);
    case Reason::AsksEveryRun:
        return file + " の " + std::to_string(entry) + " 行目の項目「" + name +
               "」はファイルを作成する前に確認メッセージを出す (/P) ため、予約できません。"
               "予約した実行では、確認に答える人がいません";
    case Reason::VariableInPath:
        return "パス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、予約できません。"
               "フォルダ名かファイル名を変えてください";
    case Reason::VariableInProgram:
        return "ホルミナのパス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、予約できません。"
               "ホルミナを別のフォルダに置いてください";
    case Reason::FolderTooLong:
        return "フォルダ " + name + " のパスは " + std::to_string(entry) +
               " 文字を超えているため、タスク スケジューラに登録できません。"
               "もっと短いパスのフォルダに保存してください";
    case Reason::ProgramTooLong:
        return "ホルミナのパス " + file + " は " + std::to_string(entry) +
               " 文字を超えているため、タスク スケジューラに登録できません。"
               "ホルミナをもっと短いパスのフォルダに置いてください";
    case Reason::LogNotOurs:
        return "ログのファイル " + name +
               " はホルミナが作ったものではないため、置き換えません。予約するには、"
               "このファイルの名前を変えるか、別のフォルダに移してください";
    }
    return file;
}

}  // namespace

std::string ScheduleNoFileText(std::string_view scriptPath)
{
    return "バッチファイル " + std::string(scriptPath) +
           " がありません。先に「作成」で保存してから予約してください";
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
    return EScheduleError(
        std::string("予約は Windows のタスク スケジューラで実行するため、この環境では使えません"));
}

ESchedulePlanError::ESchedulePlanError(Reason reason, std::string_view path, std::string_view subject,
                                       std::size_t entry)
    : Exception(planMessage(reason, path, subject, entry)), reason_(reason)
{
}

std::string ScheduledRunCutLine(std::size_t capBytes)
{
    // Whole megabytes where the cap is one (the run's is), else kilobytes.
    const std::string size = capBytes % (std::size_t{1} << 20) == 0 ? std::to_string(capBytes >> 20) + " MB"
                                                                    : std::to_string(capBytes >> 10) + " KB";
    return "ホルミナ: ログが " + size +
           " に達したため、ここから先の出力はログに書いていません (実行は続けています)";
}

std::string EntryFailureText(EntryFailure failure, std::uint32_t code, std::size_t count,
                             std::string_view example)
{
    const std::string exitCode = " (終了コード " + std::to_string(code) + ")";
    switch (failure) {
    case EntryFailure::ExitCode:
        switch (code) {
        case 2: return "中断されました" + exitCode;
        case 4: return "始められませんでした。ドライブやフォルダが見つからないなど" + exitCode;
        case 5: return "書き込みに失敗しました" + exitCode;
        default: return "失敗しました" + exitCode;
        }
    case EntryFailure::SourceMissing: return "送り側が見つかりません" + exitCode;
    case EntryFailure::FilesLeft:
        return std::to_string(count) + " 個のファイルがコピーされていません (たとえば " +
               std::string(example) + ")" + exitCode;
    case EntryFailure::Stopped:
        return "同じ出力を繰り返すだけになったため (答えを待つ質問など)、ここで止めました";
    case EntryFailure::TimeLimit: return "制限時間を過ぎたため、ここで止めました";
    case EntryFailure::NotStarted:
        return "cmd を開始できなかったため、実行しませんでした (エラー " + std::to_string(code) + ")";
    case EntryFailure::NotRun: return "前の項目で止めたため、実行していません";
    }
    return {};
}

std::string ScheduledRunEntryLine(std::size_t line, std::string_view summaryLine, std::string_view why)
{
    return "ホルミナ: 失敗 " + std::to_string(line) + " 行目 " + std::string(summaryLine) + " : " +
           std::string(why);
}

std::string EntryTotalsText(std::size_t entries, std::size_t failed)
{
    if (failed == 0)
        return std::to_string(entries) + " 件すべて成功しました";
    return std::to_string(entries) + " 件中 " + std::to_string(failed) + " 件が失敗しました";
}

std::string ScheduledRunTotalsLine(std::size_t entries, std::size_t failed)
{
    return "ホルミナ: " + EntryTotalsText(entries, failed);
}

std::string ScheduledRunWholeFileLine()
{
    return "ホルミナ: "
           "このバッチファイルにはホルミナが書かない行があるため、ひとつのファイルとして実行しました。"
           "項目ごとの結果は分からず、分かるのは最後のコマンドの終了コードだけです";
}

std::string ScheduledRunLogIncompleteText()
{
    return "ログを最後まで書けませんでした (ディスクがいっぱいなど)";
}

std::string ScheduledRunNoticeTitle()
{
    return "ホルミナ";
}

std::string ScheduledRunNoticeText(std::string_view plan, std::string_view what)
{
    return "予約したバックアップ " + std::string(plan) + ": " + std::string(what);
}

std::string ScheduledRunEndLine(ScheduledRunEnd end, std::string_view when, std::uint32_t code,
                                std::string_view detail)
{
    const std::string at(when);
    switch (end) {
    case ScheduledRunEnd::Exited:
        return "ホルミナ: " + at + " に終わりました。終了コード " + std::to_string(code);
    case ScheduledRunEnd::Repeating:
        return "ホルミナ: 同じ出力を繰り返すだけになったため (答えを待つ質問など)、" + at + " に止めました";
    case ScheduledRunEnd::TimeLimit: return "ホルミナ: 制限時間を過ぎたため、" + at + " に止めました";
    case ScheduledRunEnd::NotStarted:
        return "ホルミナ: cmd を開始できなかったため、実行しませんでした (エラー " + std::to_string(code) +
               ")";
    case ScheduledRunEnd::Refused: return "ホルミナ: 実行しませんでした。" + std::string(detail);
    }
    return {};
}

}  // namespace horumina
