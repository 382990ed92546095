#include "errors/Errors.h"
#include "errors/Figures.h"

#include "platform/ErrorCodes.h"
#include "platform/Utf8.h"

#include <cstdio>

namespace horumina {

namespace {

std::string codeOf(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

std::string encodingMessage(char32_t c, bool drawn)
{
    const std::string code = codeOf(c);
    std::string named = drawn ? "「" + platform::EncodeUtf8(c) + "」(" + code + ")" : code;
    return "文字 " + named +
           " はバッチファイルの文字コード (Shift-JIS) で表せないため、"
           "ファイルを作成しませんでした";
}

}  // namespace

EFCreateError::EFCreateError(std::string_view path)
    : Exception("ファイル " + std::string(path) + " を作成できません")
{
}

EWriteError::EWriteError() : Exception("ストリームへの書き込みエラー") {}

std::string EInOutError::textFor(int code)
{
    switch (code) {
    case platform::error::kFileNotFound: return "ファイルが見つかりません";
    case platform::error::kPathNotFound: return "不正なファイル名です";
    case platform::error::kTooManyOpenFiles: return "オープンしたファイルが多すぎます";
    case platform::error::kAccessDenied: return "ファイルへのアクセスが拒否されました";
    case platform::error::kReadPastEnd: return "ファイルの末尾以降を読み込みました";
    case platform::error::kWriteDiskFull: return "ディスクがいっぱいです";
    case platform::error::kNotANumber: return "入力値が数値ではありません";
    default: return "I/O エラー (" + std::to_string(code) + ")";
    }
}

EInOutError::EInOutError(int code) : Exception(textFor(code)), code_(code) {}

EShellPathError::EShellPathError(std::string_view path)
    : Exception("Error setting path: \"" + std::string(path) + "\"")
{
}

ERenameError::ERenameError(std::string_view newName)
    : Exception(std::string(newName) + " に名前を変更できませんでした。")
{
}

namespace {

// What the text holds, as the message names it.
std::string refusedCharacter(EPathCharacterError::Kind kind, char32_t c)
{
    using Kind = EPathCharacterError::Kind;
    switch (kind) {
    case Kind::LineBreak: return "改行";
    case Kind::DoubleQuote: return "ダブルクォート (\") ";
    case Kind::ControlCharacter: return "制御文字 (" + codeOf(c) + ") ";
    case Kind::UnpairedSurrogate: return "壊れた文字 (" + codeOf(c) + ") ";
    case Kind::DirectionControl: return "文字の向きを変える制御文字 (" + codeOf(c) + ") ";
    case Kind::InvisibleMark: return "見えない文字 (" + codeOf(c) + ") ";
    }
    return codeOf(c);
}

std::string textName(EPathCharacterError::Path path)
{
    using Path = EPathCharacterError::Path;
    switch (path) {
    case Path::Source: return "バックアップ対象のパス";
    case Path::Destination: return "保存先のパス";
    case Path::ScriptFolder: return "作成するファイルの場所";
    case Path::ScriptName: return "作成するファイル名";
    case Path::NewFolderName: return "新しいフォルダ名";
    }
    return {};
}

std::string notDone(RefusedAction action)
{
    switch (action) {
    case RefusedAction::AddEntry: return "追加しませんでした";
    case RefusedAction::CreateFile: return "ファイルを作成しませんでした";
    case RefusedAction::TrialRun: return "確認を実行しませんでした";
    case RefusedAction::CreateFolder: return "フォルダを作成しませんでした";
    case RefusedAction::Schedule: return "予約の画面を開きませんでした";
    }
    return {};
}

}  // namespace

EPathCharacterError::EPathCharacterError(Path path, Kind kind, char32_t character, RefusedAction action)
    : Exception(textName(path) + "に" + refusedCharacter(kind, character) + "が含まれているため、" +
                notDone(action)),
      character_(character)
{
}

ENoScriptFolderError::ENoScriptFolderError(RefusedAction action)
    : Exception(textName(EPathCharacterError::Path::ScriptFolder) + "が選ばれていないため、" +
                notDone(action) + "。（１）で場所を選んでください")
{
}

ELineLengthError::ELineLengthError(std::size_t limit)
    : Exception("XCOPY の行が cmd で 1 行として読める長さ (" + WithCommas(limit) +
                " 文字) を超えるため、追加しませんでした")
{
}

EPathLengthError::EPathLengthError(EPathCharacterError::Path path, std::size_t limit)
    : Exception(textName(path) + "が Windows で扱えるパスの長さ (" + WithCommas(limit) +
                " 文字) を超えるため、追加しませんでした")
{
}

EUnreadableNameError::EUnreadableNameError(std::string_view shownPath)
    : Exception("パス " + std::string(shownPath) +
                " には文字として読めない名前があるため、このフォルダは使えません。名前を変えてください")
{
}

EBrokenCharacterError::EBrokenCharacterError(char32_t character)
    : Exception("文字 " + codeOf(character) +
                " は対になっていないサロゲート (壊れた文字) のため使えません。"
                "入力し直してください")
{
}

EEncodingError::EEncodingError(char32_t character, bool drawn)
    : Exception(encodingMessage(character, drawn)), character_(character)
{
}

std::string AmbiguousPathText(std::string_view path, std::string_view first, std::string_view second)
{
    return "パス " + std::string(path) + " は " + std::string(first) + " とも " + std::string(second) +
           " とも読めるため、どちらのことか決められません。どちらかの名前を変えてください";
}

EAmbiguousPathError::EAmbiguousPathError(std::string_view path, std::string_view first,
                                         std::string_view second)
    : Exception(AmbiguousPathText(path, first, second))
{
}

}  // namespace horumina
