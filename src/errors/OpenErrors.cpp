// The texts of opening a saved batch file again, and the questions before
// entries, unsaved or saved, are lost.

#include "errors/Errors.h"
#include "errors/Figures.h"

namespace horumina {

namespace {

std::string openMessage(EScriptOpenError::Reason reason, std::string_view path, std::size_t line,
                        std::size_t limit)
{
    using Reason = EScriptOpenError::Reason;
    const std::string file = "ファイル " + std::string(path);
    const std::string atLine = file + " の " + std::to_string(line) + " 行目";
    switch (reason) {
    case Reason::NotBatchFile: return file + " はバッチファイル (.bat) ではないため、開きませんでした";
    case Reason::Folder: return std::string(path) + " はフォルダのため、開けません";
    case Reason::Unreadable: return file + " を読み込めません";
    case Reason::TooLarge:
        return file + " は " + std::to_string(limit >> 20) + " MiB を超えているため、開きませんでした";
    case Reason::HoldsNul:
        return atLine +
               "に NUL 文字 (U+0000) があるため、開きませんでした。cmd "
               "はそこでバッチファイルを読むのをやめます";
    case Reason::NotShiftJis: return atLine + "に Shift-JIS として読めないバイトがあるため、開きませんでした";
    case Reason::NotSameBytes:
        return atLine + "に、保存すると別のバイトに変わってしまう文字があるため、開きませんでした";
    case Reason::LoneLineBreak: return atLine + "の終わりの改行が CR LF ではないため、開きませんでした";
    case Reason::LineTooLong:
        return atLine + "が cmd の読める " + WithCommas(limit) + " 文字を超えているため、開きませんでした";
    }
    return file;
}

}  // namespace

EScriptOpenError::EScriptOpenError(Reason reason, std::string_view path, std::size_t line, std::size_t limit)
    : Exception(openMessage(reason, path, line, limit))
{
}

std::string UnsavedWorkQuestion()
{
    return "追加した項目がまだ保存されていません。保存しないでバッチファイルを開きますか？";
}

std::string UnsavedCloseQuestion()
{
    return "追加した項目がまだ保存されていません。保存しないで終了しますか？";
}

std::string EmptyPlanQuestion(std::string_view scriptPath)
{
    return "一覧が空です。" + std::string(scriptPath) +
           " に保存されている内容を消して、空のバッチファイルで置き換えますか？";
}

}  // namespace horumina
