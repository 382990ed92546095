// The texts of a scheduled run: its log's own lines and its notice.

#include "schedule/RunTexts.h"

namespace horumina {

std::string RunLine(std::string_view text)
{
    return std::string(kRunLinePrefix) + std::string(text);
}

std::string ScheduledRunCutLine(std::size_t capBytes)
{
    // Whole megabytes where the cap is one (the run's is), else kilobytes.
    const std::string size = capBytes % (std::size_t{1} << 20) == 0 ? std::to_string(capBytes >> 20) + " MB"
                                                                    : std::to_string(capBytes >> 10) + " KB";
    return RunLine("ログが " + size +
                   " に達したため、ここから先の出力はログに書いていません (実行は続けています)");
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

std::string FilesLeftText(std::size_t left, std::string_view example, std::size_t unfinished,
                          std::size_t foreign, std::string_view foreignExample, std::uint32_t code)
{
    std::string text = EntryFailureText(EntryFailure::FilesLeft, code, left, example);
    if (unfinished > 0)
        text += "。うち " + std::to_string(unfinished) +
                " 個は途中までしかコピーされていないため、次の実行でコピーし直します";
    if (foreign > 0)
        text += "。うち " + std::to_string(foreign) +
                " 個はコピー先のほうが新しく大きさが元と違うため、上書きしません (たとえば " +
                std::string(foreignExample) + "。コピー先のファイルを確かめて、要らなければ消してください)";
    return text;
}

std::string EntryNotJudgedLine(std::size_t line)
{
    return RunLine(std::to_string(line) +
                   " 行目の項目は、コピーしたファイルを確かめられないため (ワイルドカード、/N など)、"
                   "XCOPY の終了コードだけで判断しました");
}

std::string UnfinishedCopiesLine(std::size_t line, std::size_t count, std::string_view example)
{
    return RunLine(std::to_string(line) +
                   " 行目の項目は前回の実行が途中で終わったため、途中までしかコピーされていない " +
                   std::to_string(count) + " 個のファイル (たとえば " + std::string(example) +
                   ") をコピーし直します");
}

std::string ScheduledRunEntryLine(std::size_t line, std::string_view summaryLine, std::string_view why)
{
    return RunLine("失敗 " + std::to_string(line) + " 行目 " + std::string(summaryLine) + " : " +
                   std::string(why));
}

std::string EntryTotalsText(std::size_t entries, std::size_t failed)
{
    if (failed == 0)
        return std::to_string(entries) + " 件すべて成功しました";
    return std::to_string(entries) + " 件中 " + std::to_string(failed) + " 件が失敗しました";
}

std::string ScheduledRunTotalsLine(std::size_t entries, std::size_t failed)
{
    return RunLine(EntryTotalsText(entries, failed));
}

std::string ScheduledRunWholeFileLine()
{
    return RunLine(
        "このバッチファイルにはホルミナが書かない行があるため、ひとつのファイルとして実行しました。"
        "項目ごとの結果は分からず、分かるのは最後のコマンドの終了コードだけです");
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

std::string EntriesFailedNoticeText(std::size_t entries, std::size_t failed, std::size_t firstLine)
{
    return EntryTotalsText(entries, failed) + " (" + std::to_string(firstLine) + " 行目" +
           (failed > 1 ? "など" : "") + ")";
}

std::string RefusalNoticeText(const PlanRefusal& refusal)
{
    using Reason = PlanRefusal::Reason;
    std::string why;
    switch (refusal.reason) {
    case Reason::Missing: why = "バッチファイルがない"; break;
    case Reason::FolderGone: why = "バッチファイルのフォルダがない"; break;
    case Reason::Empty: why = "コピーする項目がない"; break;
    case Reason::AsksEveryRun:
    case Reason::WaitsForKey: why = "答える人のいない確認を待つ項目がある"; break;
    case Reason::AmbiguousPath:
    case Reason::VariableInPath:
    case Reason::VariableInProgram:
    case Reason::FolderTooLong:
    case Reason::ProgramTooLong: why = "このパスでは実行できない"; break;
    case Reason::LogNotOurs:
    case Reason::LogIsLink: why = "ログの名前のファイルを置き換えられない"; break;
    case Reason::OthersMayChange: why = "ほかの人も変更できるファイルがある"; break;
    case Reason::NoPermissions:
    case Reason::AccessUnread:
    case Reason::AccessUnknown: why = "ほかの人が変更できないことを確かめられない"; break;
    }
    return why + "ため、実行しませんでした";
}

std::string AlreadyRunningText()
{
    return "前の実行がまだ続いているため、実行しませんでした";
}

std::string NoPrivateFolderNoticeText()
{
    return "ホルミナの作業用フォルダを使えないため、実行しませんでした";
}

std::string NoPrivateFolderText(std::string_view folder, std::uint32_t code, std::string_view who)
{
    const std::string place = folder.empty() ? std::string("ホルミナの作業用フォルダ")
                                             : "ホルミナの作業用フォルダ " + std::string(folder);
    if (!who.empty())
        return RunLine(
            place + " は " + std::string(who) +
            " も変更できるため、使わずに、実行しませんでした。このフォルダを消すと、次の実行で作り直します");
    return RunLine(place + " を作れなかったため、実行しませんでした (エラー " + std::to_string(code) + ")");
}

std::string ScheduledRunEndLine(ScheduledRunEnd end, std::string_view when, std::uint32_t code,
                                std::string_view detail)
{
    const std::string at(when);
    switch (end) {
    case ScheduledRunEnd::Exited: return RunLine(at + " に終わりました。終了コード " + std::to_string(code));
    case ScheduledRunEnd::Repeating:
        return RunLine("同じ出力を繰り返すだけになったため (答えを待つ質問など)、" + at + " に止めました");
    case ScheduledRunEnd::TimeLimit: return RunLine("制限時間を過ぎたため、" + at + " に止めました");
    case ScheduledRunEnd::NotStarted:
        return RunLine("cmd を開始できなかったため、実行しませんでした (エラー " + std::to_string(code) +
                       ")");
    case ScheduledRunEnd::Refused: return RunLine(std::string(detail));
    }
    return {};
}

}  // namespace horumina
