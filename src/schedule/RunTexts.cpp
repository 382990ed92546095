// The texts of a scheduled run: its log's own lines and its notice.

#include "schedule/RunTexts.h"

namespace horumina {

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
