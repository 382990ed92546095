#include "schedule/ScheduleLog.h"

#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "schedule/RunTexts.h"
#include "script/ScriptFile.h"

#include <algorithm>
#include <vector>

namespace horumina {

std::string ScheduleLogPath(std::string_view scriptPath)
{
    return std::string(WithoutBatchExtension(scriptPath)) + ".log";
}

std::string ScheduleLogMarkerBytes()
{
    return platform::EncodeCp932(kScheduleLogMarker).bytes;
}

bool IsScheduleLog(std::string_view bytes)
{
    return bytes.starts_with(ScheduleLogMarkerBytes());
}

bool ScheduleLogMayBeReplaced(std::string_view head)
{
    const std::string marker = ScheduleLogMarkerBytes();
    return IsScheduleLog(head) || std::string_view(marker).starts_with(head);
}

namespace {

// Our own lines in the code page of XCOPY's: a character that it cannot
// hold (a name from another script) shows as "?".
std::string cp932(std::string_view utf8)
{
    platform::Cp932Result whole = platform::EncodeCp932(utf8);
    if (whole.ok)
        return whole.bytes;
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const platform::Utf8Character c = platform::DecodeUtf8(utf8, at);
        const platform::Cp932Result one = platform::EncodeCp932(utf8.substr(at, c.length));
        out += one.ok && c.valid ? one.bytes : "?";
        at += c.length;
    }
    return out;
}

bool isCp932Lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

CappedLog::CappedLog(platform::OutputFile& file, std::size_t cap)
    : file_(file), tail_(std::min(kScheduleLogTailBytes, cap / 2)), cap_(cap)
{
}

void CappedLog::Line(std::string_view utf8)
{
    Raw(cp932(utf8) + "\r\n");
}

void CappedLog::Output(std::string_view bytes)
{
    if (bytes.empty() || cut_)
        return;
    const std::size_t room = cap_ - tail_ > written_ ? cap_ - tail_ - written_ : 0;
    std::string_view part = bytes.substr(0, room);
    if (part.size() < bytes.size()) {
        // Never half a character of code page 932: a lead byte waits for
        // its second byte, which the cut leaves out.
        bool lead = inLead_;
        for (const char c : part)
            lead = !lead && isCp932Lead(static_cast<unsigned char>(c));
        if (lead)
            part.remove_suffix(1);
    }
    for (const char c : part)
        inLead_ = !inLead_ && isCp932Lead(static_cast<unsigned char>(c));
    Raw(part);
    if (!part.empty())
        atLineStart_ = part.back() == '\n';
    if (part.size() < bytes.size()) {
        cut_ = true;
        if (!atLineStart_)
            Raw("\r\n");
        Line(ScheduledRunCutLine(cap_));
        atLineStart_ = true;
    }
}

void CappedLog::Closing(std::string_view utf8)
{
    std::string bytes = atLineStart_ ? std::string() : std::string("\r\n");
    bytes += cp932(utf8) + "\r\n";
    atLineStart_ = true;
    inLead_ = false;
    if (written_ + bytes.size() > cap_) {
        failed_ = true;
        return;
    }
    Raw(bytes);
}

std::size_t CappedLog::Room() const
{
    return cap_ > written_ ? cap_ - written_ : 0;
}

bool CappedLog::Whole() const
{
    return !failed_;
}

void CappedLog::Raw(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (!file_.Write(bytes))
        failed_ = true;
    written_ += bytes.size();
}

namespace {

std::optional<std::string> ourLog(const std::string& scriptPath)
{
    platform::ReadResult log =
        platform::ReadFileUpTo(ScheduleLogPath(scriptPath), kScheduleLogCapBytes + kScheduleLogTailBytes);
    if (log.status != platform::ReadResult::Status::Ok || !IsScheduleLog(log.bytes))
        return std::nullopt;
    return std::move(log.bytes);
}

// Whether `words` are the totals as the run writes them: the same text made
// again from the numbers they hold.
bool isTotals(const std::string& words)
{
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < words.size();) {
        if (words[i] < '0' || words[i] > '9') {
            ++i;
            continue;
        }
        std::size_t n = 0;
        for (; i < words.size() && words[i] >= '0' && words[i] <= '9' && n < 100000000; ++i)
            n = n * 10 + static_cast<std::size_t>(words[i] - '0');
        numbers.push_back(n);
    }
    if (numbers.size() == 1)
        return words == EntryTotalsText(numbers[0], 0);
    return numbers.size() == 2 && numbers[1] > 0 && words == EntryTotalsText(numbers[0], numbers[1]);
}

}  // namespace

bool HasScheduleLog(const std::string& scriptPath)
{
    return ourLog(scriptPath).has_value();
}

std::optional<std::string> LastRunTotals(const std::string& scriptPath)
{
    const std::optional<std::string> log = ourLog(scriptPath);
    if (!log)
        return std::nullopt;
    // The totals are the line before the run's last line: output of the
    // plan's that mimics them comes earlier.
    std::string_view text(*log);
    const std::string prefix = platform::EncodeCp932(kRunLinePrefix).bytes;
    for (int fromEnd = 0; fromEnd < 2 && !text.empty(); ++fromEnd) {
        text.remove_suffix(text.ends_with("\r\n") ? 2 : 0);
        const std::size_t start = text.rfind('\n');
        const std::string_view line = text.substr(start == std::string_view::npos ? 0 : start + 1);
        text = text.substr(0, start == std::string_view::npos ? 0 : start + 1);
        if (fromEnd == 0 || !line.starts_with(prefix))
            continue;
        const platform::Cp932Decoded decoded = platform::DecodeCp932(line.substr(prefix.size()));
        if (decoded.ok && isTotals(decoded.utf8))
            return decoded.utf8;
    }
    return std::nullopt;
}

}  // namespace horumina
