#include "errors/Errors.h"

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

std::string encodingMessage(char32_t c)
{
    const std::string code = codeOf(c);
    // A control character, half a character or a broken byte would not show;
    // name it by code only.
    const bool printable =
        c >= 0x20 && c != 0x7F && c != 0xFFFD && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF);
    std::string named = printable ? "「" + platform::EncodeUtf8(c) + "」(" + code + ")" : code;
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

// What the path holds, as the message names it.
std::string refusedCharacter(EPathCharacterError::Kind kind, char32_t c)
{
    using Kind = EPathCharacterError::Kind;
    switch (kind) {
    case Kind::LineBreak: return "改行";
    case Kind::DoubleQuote: return "ダブルクォート (\") ";
    case Kind::ControlCharacter: return "制御文字 (" + codeOf(c) + ") ";
    case Kind::UnpairedSurrogate: return "壊れた文字 (" + codeOf(c) + ") ";
    }
    return codeOf(c);
}

}  // namespace

EPathCharacterError::EPathCharacterError(Path path, Kind kind, char32_t character)
    : Exception(std::string(path == Path::Source ? "バックアップ対象" : "保存先") + "のパスに" +
                refusedCharacter(kind, character) + "が含まれているため、追加しませんでした"),
      character_(character)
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
                "入力し直してください"),
      character_(character)
{
}

EEncodingError::EEncodingError(char32_t character)
    : Exception(encodingMessage(character)), character_(character)
{
}

EAmbiguousPathError::EAmbiguousPathError(std::string_view path, std::string_view first,
                                         std::string_view second)
    : Exception("パス " + std::string(path) + " は " + std::string(first) + " とも " + std::string(second) +
                " とも読めるため、どちらのことか決められません。どちらかの名前を変えてください")
{
}

}  // namespace horumina
