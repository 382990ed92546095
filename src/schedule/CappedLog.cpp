#include "schedule/CappedLog.h"

#include "platform/Run.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "schedule/RunTexts.h"
#include "schedule/ScheduleLog.h"

#include <algorithm>
#include <string>

namespace horumina {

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

}  // namespace horumina
