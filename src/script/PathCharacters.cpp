#include "script/PathCharacters.h"

#include "script/ScriptComposer.h"
#include "script/XcopyLine.h"

namespace horumina {

namespace {

using Path = EPathCharacterError::Path;
using Action = RefusedAction;

// The length of a path in its XCOPY line, never less than cmd counts it.
// cmd reads a line of a batch file in the code page and counts the
// characters it decoded; some readers count the bytes as read instead. So
// each character outside ASCII counts as two (as many as its Shift-JIS
// bytes at most, and as its UTF-16 units at most), and each "%" as two
// (the line may carry it doubled).
std::size_t lineLength(std::u16string_view path)
{
    std::size_t length = 0;
    for (const char16_t unit : path)
        length += unit < 0x80 && unit != u'%' ? 1 : 2;
    return length;
}

void refuseLongLine(std::u16string_view sourcePath, std::u16string_view destinationPath,
                    const TCopyOptions& options)
{
    std::size_t length = kXcopyOpening.size() + lineLength(sourcePath) + kBetweenPaths.size() +
                         lineLength(destinationPath) + kXcopyClosing.size();
    const CopyOption& pause = PauseOption();
    for (const CopyOption& option : kCopyOptions)
        if (&option != &pause && options.*option.state)
            length += option.switchText.size();
    if (length > kCmdLineLimit)
        throw ELineLengthError(kCmdLineLimit);
}

void refuseLongPath(std::u16string_view path, Path which)
{
    // Windows counts a path in UTF-16 units, as the window holds it.
    if (path.size() > kWindowsPathLimit)
        throw EPathLengthError(which, kWindowsPathLimit);
}

}  // namespace

std::optional<EPathCharacterError::Kind> PathCharacterRefusal(char32_t character)
{
    using Kind = EPathCharacterError::Kind;
    switch (character) {
    case U'\r':
    case U'\n':
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFDD0:
    case 0xFDD1: return Kind::LineBreak;
    case U'"': return Kind::DoubleQuote;
    case U'\t': return std::nullopt;  // a blank to cmd, and allowed in names
    default: break;
    }
    if (character < 0x20 || (character >= 0x7F && character < 0xA0))  // C0, DEL, C1
        return Kind::ControlCharacter;
    if (character >= 0xD800 && character <= 0xDFFF)
        return Kind::UnpairedSurrogate;
    if ((character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069))
        return Kind::DirectionControl;
    return std::nullopt;
}

bool IsInvisibleMark(char32_t c)
{
    switch (c) {
    case 0x00AD:  // soft hyphen, shown only where a line breaks
    case 0x034F:  // combining grapheme joiner
    case 0x061C:  // Arabic letter mark
    case 0x115F:  // Hangul choseong filler
    case 0x1160:  // Hangul jungseong filler
    case 0x17B4:  // Khmer inherent vowels
    case 0x17B5:
    case 0x180E:  // Mongolian vowel separator
    case 0x3164:  // Hangul filler
    case 0xFEFF:  // byte order mark, zero-width no-break space
    case 0xFFA0:  // half-width Hangul filler
        return true;
    default: break;
    }
    return (c >= 0x200B && c <= 0x200F) ||    // zero-width space, non-joiner, joiner; LRM, RLM
           (c >= 0x2060 && c <= 0x2064) ||    // word joiner, invisible operators
           (c >= 0x206A && c <= 0x206F) ||    // the deprecated format controls
           (c >= 0xFFF9 && c <= 0xFFFB) ||    // interlinear annotation
           (c >= 0x1BCA0 && c <= 0x1BCA3) ||  // shorthand format controls
           (c >= 0x1D173 && c <= 0x1D17A) ||  // musical format controls
           (c >= 0xE0000 && c <= 0xE007F);    // tags
}

void RefuseBreakingCharacters(std::u16string_view text, Path which, RefusedAction action, bool madeName)
{
    const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) {
            c = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (const auto kind = PathCharacterRefusal(c))
            throw EPathCharacterError(which, *kind, c, action);
        if (madeName && IsInvisibleMark(c))
            throw EPathCharacterError(which, EPathCharacterError::Kind::InvisibleMark, c, action);
    }
}

void CheckEntryPaths(std::u16string_view sourcePath, std::u16string_view destinationPath,
                     const TCopyOptions& options)
{
    RefuseBreakingCharacters(sourcePath, Path::Source);
    RefuseBreakingCharacters(destinationPath, Path::Destination);
    // The line first: it is what keeps the tail of a path from running as
    // a command, whatever a path limit allows.
    refuseLongLine(sourcePath, destinationPath, options);
    refuseLongPath(sourcePath, Path::Source);
    refuseLongPath(destinationPath, Path::Destination);
}

void CheckScriptPathParts(std::u16string_view scriptFolder, std::u16string_view scriptName,
                          RefusedAction action)
{
    if (scriptFolder.empty())
        throw ENoScriptFolderError(action);
    RefuseBreakingCharacters(scriptFolder, Path::ScriptFolder, action);
    RefuseBreakingCharacters(scriptName, Path::ScriptName, action, true);
}

void CheckNewFolderParts(std::u16string_view destinationFolder, std::u16string_view newFolderName)
{
    RefuseBreakingCharacters(destinationFolder, Path::Destination, RefusedAction::CreateFolder);
    RefuseBreakingCharacters(newFolderName, Path::NewFolderName, RefusedAction::CreateFolder, true);
}

}  // namespace horumina
