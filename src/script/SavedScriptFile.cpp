#include "script/SavedScriptFile.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "script/AmbiguousPath.h"
#include "script/SavedScript.h"
#include "script/ScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>

namespace horumina {

namespace {

using Reason = EScriptOpenError::Reason;

// The line (from 1) that holds the byte at `offset`.
std::size_t lineAt(std::string_view bytes, std::size_t offset)
{
    return 1 + static_cast<std::size_t>(
                   std::count(bytes.begin(), bytes.begin() + std::min(offset, bytes.size()), '\n'));
}

ScriptTextReading refused(Reason reason, std::size_t line)
{
    ScriptTextReading reading;
    reading.refusal = reason;
    reading.line = line;
    return reading;
}

// The first line whose bytes do not come back unchanged through the text.
std::size_t firstChangedLine(std::string_view bytes)
{
    std::size_t line = 1;
    for (std::size_t begin = 0; begin < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', begin);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view piece = bytes.substr(begin, end - begin);
        const platform::Cp932Decoded decoded = platform::DecodeCp932(piece);
        const platform::Cp932Result again = platform::EncodeCp932(decoded.utf8);
        if (!decoded.ok || !again.ok || again.bytes != piece)
            return line;
        begin = end;
    }
    return line;
}

}  // namespace

ScriptTextReading ReadScriptText(std::string_view bytes)
{
    // Bytes below 0x40 never trail a double-byte character in code page 932,
    // so NUL, CR and LF can be looked for in the bytes themselves.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return refused(Reason::HoldsNul, lineAt(bytes, nul));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool loneCr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        if (loneCr || loneLf)
            return refused(Reason::LoneLineBreak, lineAt(bytes, i));
    }

    platform::Cp932Decoded decoded = platform::DecodeCp932(bytes);
    if (!decoded.ok)
        return refused(Reason::NotShiftJis, lineAt(bytes, decoded.badOffset));
    // Code page 932 gives some characters two byte forms (NEC's and IBM's
    // rows); saving writes one of them, so a file with the other could not
    // come back as it was.
    const platform::Cp932Result again = platform::EncodeCp932(decoded.utf8);
    if (!again.ok || again.bytes != bytes)
        return refused(Reason::NotSameBytes, firstChangedLine(bytes));

    std::size_t line = 1, characters = 0;
    for (std::size_t i = 0; i < decoded.utf8.size(); ++i) {
        const char c = decoded.utf8[i];
        if (c == '\r' && i + 1 < decoded.utf8.size() && decoded.utf8[i + 1] == '\n') {
            ++line;
            characters = 0;
            ++i;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kCmdLineLimit) {
            return refused(Reason::LineTooLong, line);
        }
    }

    ScriptTextReading reading;
    reading.scriptText = std::move(decoded.utf8);
    return reading;
}

bool IsBatchFileName(std::string_view name)
{
    return WithoutBatchExtension(name).size() != name.size();
}

OpenedScript OpenScriptFile(const std::string& path)
{
    platform::ReadResult read = platform::ReadFileUpTo(path, kMaxScriptFileBytes);
    if (read.status == platform::ReadResult::Status::Folder)
        throw EScriptOpenError(Reason::Folder, path);
    platform::FolderAndName place = platform::SplitFolderAndName(path);
    if (!IsBatchFileName(place.name))
        throw EScriptOpenError(Reason::NotBatchFile, path);
    if (read.status == platform::ReadResult::Status::TooLarge)
        throw EScriptOpenError(Reason::TooLarge, path, 0, kMaxScriptFileBytes);
    if (read.status != platform::ReadResult::Status::Ok)
        throw EScriptOpenError(Reason::Unreadable, path);

    ScriptTextReading text = ReadScriptText(read.bytes);
    if (text.refusal)
        throw EScriptOpenError(*text.refusal, path, text.line, kCmdLineLimit);
    OpenedScript opened;
    opened.summaryText = SummaryOfScript(text.scriptText);
    opened.scriptText = std::move(text.scriptText);
    opened.scriptFolder = std::move(place.folder);
    opened.scriptName = place.name.substr(0, place.name.size() - 4);
    opened.scriptExtension = place.name.substr(place.name.size() - 4);
    return opened;
}

bool HoldsPlanLines(std::string_view textOrBytes)
{
    return textOrBytes.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

SavedPlan SavedPlanAt(const std::string& path)
{
    RefuseAmbiguousPath(path);
    if (!platform::PathExists(path))
        return SavedPlan::None;
    const platform::ReadResult read = platform::ReadFileUpTo(path, kMaxScriptFileBytes);
    switch (read.status) {
    case platform::ReadResult::Status::Ok:
        return HoldsPlanLines(read.bytes) ? SavedPlan::Lines : SavedPlan::None;
    // 作成 refuses a folder with its own error before anything is lost, and
    // 予約 names it as one.
    case platform::ReadResult::Status::Folder: return SavedPlan::None;
    // What could not be read may be a week of plans: 作成 asks before it
    // writes over it, on the side of keeping it.
    case platform::ReadResult::Status::TooLarge:
    case platform::ReadResult::Status::Unreadable: return SavedPlan::Unknown;
    }
    return SavedPlan::Unknown;
}

}  // namespace horumina
