#include "schedule/CappedLog.h"

#include "platform/HeldFiles.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "schedule/RunTexts.h"
#include "schedule/ScheduleLog.h"

#include <algorithm>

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
    std::string bytes = EndOutput();
    bytes += cp932(utf8) + "\r\n";
    Raw(bytes);
    atLineStart_ = true;
}

void CappedLog::Output(std::string_view bytes)
{
    if (bytes.empty() || cut_)
        return;
    // The pipe splits output anywhere, also between a character's two bytes.
    std::string joined;
    if (!held_.empty()) {
        joined = held_ + std::string(bytes);
        held_.clear();
        bytes = joined;
    }
    // Whether a byte ends a character only the bytes before it tell: a
    // second byte may lie in the lead range too (亜 is 88 9F).
    const std::size_t room = OutputRoom();
    std::size_t whole = 0;  // after the last whole character within the room
    bool over = false;
    bool lead = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        lead = !lead && isCp932Lead(static_cast<unsigned char>(bytes[at]));
        if (lead)
            continue;
        if (at + 1 > room) {
            over = true;
            break;
        }
        whole = at + 1;
    }
    const std::string_view part = bytes.substr(0, whole);
    Raw(part);
    if (!part.empty())
        atLineStart_ = part.back() == '\n';
    if (over)
        Cut();
    else
        held_ = bytes.substr(whole);
}

void CappedLog::Closing(std::string_view utf8)
{
    std::string bytes = EndOutput();
    bytes += cp932(utf8) + "\r\n";
    if (written_ + bytes.size() > cap_) {
        failed_ = true;
        return;
    }
    Raw(bytes);
    atLineStart_ = true;
}

std::size_t CappedLog::Room() const
{
    return cap_ > written_ ? cap_ - written_ : 0;
}

bool CappedLog::Whole() const
{
    return !failed_;
}

std::size_t CappedLog::OutputRoom() const
{
    return cap_ - tail_ > written_ ? cap_ - tail_ - written_ : 0;
}

std::string CappedLog::EndOutput()
{
    if (!held_.empty()) {
        // No trail came: the byte is cmd's last, as cmd gave it, where the
        // output still has room for it.
        if (OutputRoom() >= held_.size()) {
            Raw(held_);
            atLineStart_ = false;
            held_.clear();
        } else {
            Cut();
        }
    }
    return atLineStart_ ? std::string() : std::string("\r\n");
}

void CappedLog::Cut()
{
    // Once cut, output stays out, a byte held for its trail with it.
    cut_ = true;
    held_.clear();
    std::string bytes = atLineStart_ ? std::string() : std::string("\r\n");
    bytes += cp932(ScheduledRunCutLine(cap_)) + "\r\n";
    Raw(bytes);
    atLineStart_ = true;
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
