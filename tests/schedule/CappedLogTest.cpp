// The log within its cap, written to memory: output in pieces split
// anywhere, also between a character's two bytes, with the cap falling at
// every place around the end of the room; and the rows that say what a cut,
// a lone lead byte, a closing line left out and a failed write leave.

#include "platform/HeldFiles.h"
#include "platform/Text.h"
#include "schedule/CappedLog.h"
#include "schedule/RunTexts.h"
#include "schedule/ScheduleLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using namespace horumina;

namespace {

class MemoryFile final : public platform::OutputFile {
public:
    explicit MemoryFile(std::size_t failFromWrite = 0) : failFrom_(failFromWrite) {}
    bool Write(std::string_view bytes) override
    {
        if (failFrom_ != 0 && ++writes_ >= failFrom_)
            return false;
        bytes_ += bytes;
        return true;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::size_t failFrom_;  // the first write that fails, counted from 1; 0: none
    std::size_t writes_ = 0;
    std::string bytes_;
};

std::string sjis(std::string_view utf8)
{
    return platform::EncodeCp932(utf8).bytes;
}

std::string cutNote(std::size_t cap)
{
    return sjis(ScheduledRunCutLine(cap)) + "\r\n";
}

// The room that a log of `cap` leaves for output.
std::size_t roomOf(std::size_t cap)
{
    return cap - std::min(kScheduleLogTailBytes, cap / 2);
}

// Characters whose bytes a cut could get wrong, as code page 932 writes them.
const char* const kMix[] = {
    "\x88\x9F",  // 亜: its second byte lies in the lead range
    "\x81\x41",  // 、: lead byte 0x81, the range's first
    "\x82\xA0",  // あ
    "\xB1",      // ｱ: half-width, one byte above the first lead range
    "\x88\x9F", "\x88\x9F", "x", "\x81\x41", "\r", "\n", "\x82\xA0", "\xB1", "\x81\x41", "\x88\x9F",
};

const char* const kClosings[] = {"ホルミナ: 3 件中 1 件が失敗しました", "ホルミナ: 終わりました"};

std::string closingBytes()
{
    std::string bytes;
    for (const char* line : kClosings)
        bytes += sjis(line) + "\r\n";
    return bytes;
}

// Output of `filler` ASCII bytes, then the mix twice; and where each of its
// characters ends.
struct Text {
    std::string bytes;
    std::vector<std::size_t> ends;
};
Text textOf(std::size_t filler)
{
    Text text{std::string(filler, 'x'), {}};
    for (std::size_t at = 1; at <= filler; ++at)
        text.ends.push_back(at);
    for (int round = 0; round < 2; ++round) {
        for (const char* c : kMix) {
            text.bytes += c;
            text.ends.push_back(text.bytes.size());
        }
    }
    return text;
}

// What the log must hold for `text` written whole in any pieces: the longest
// run of whole characters within the room, the note on a line of its own
// where output was left out, then the closing lines.
std::string expectedLog(const Text& text, std::size_t cap)
{
    const std::size_t room = roomOf(cap);
    if (text.bytes.size() <= room) {
        const bool lineOpen = !text.bytes.empty() && text.bytes.back() != '\n';
        return text.bytes + (lineOpen ? "\r\n" : "") + closingBytes();
    }
    std::size_t kept = 0;
    for (const std::size_t end : text.ends) {
        if (end <= room)
            kept = end;
    }
    const std::string part = text.bytes.substr(0, kept);
    const bool lineOpen = !part.empty() && part.back() != '\n';
    return part + (lineOpen ? "\r\n" : "") + cutNote(cap) + closingBytes();
}

// The log of `text` written in pieces that end at `splits`, then the closing lines.
std::string logOf(const Text& text, const std::vector<std::size_t>& splits, std::size_t cap, bool& whole)
{
    MemoryFile file;
    CappedLog log(file, cap);
    std::size_t from = 0;
    for (const std::size_t to : splits) {
        log.Output(std::string_view(text.bytes).substr(from, to - from));
        from = to;
    }
    log.Output(std::string_view(text.bytes).substr(from));
    for (const char* line : kClosings)
        log.Closing(line);
    whole = log.Whole();
    return file.bytes();
}

// What is wrong with `log`, by the first rule it breaks; empty when nothing.
std::string faultOf(const std::string& log, bool whole, const Text& text, std::size_t cap)
{
    if (log.size() > cap)
        return "past the cap: " + std::to_string(log.size()) + " bytes";
    if (!whole)
        return "said not to be whole";
    const std::string note = cutNote(cap);
    const std::size_t at = log.find(note);
    const std::string before = log.substr(0, at == std::string::npos ? log.size() : at);
    if (at != std::string::npos && !platform::DecodeCp932(before).ok)
        return "half a character before the note, at byte " +
               std::to_string(platform::DecodeCp932(before).badOffset);
    if (at != std::string::npos && !before.empty() && before.back() != '\n')
        return "the note does not start a line";
    const std::string expected = expectedLog(text, cap);
    if ((at == std::string::npos) != (expected.find(note) == std::string::npos))
        return at == std::string::npos ? "no note, output left out" : "a note, nothing left out";
    if (log != expected) {
        const auto differs = std::mismatch(log.begin(), log.end(), expected.begin(), expected.end()).first;
        return "not the longest prefix of whole characters, then the closing lines: first differs at byte " +
               std::to_string(differs - log.begin()) + " of " + std::to_string(log.size());
    }
    return {};
}

}  // namespace

TEST(CappedLog, CutsOnlyBetweenCharactersWhereverThePiecesAndTheCapFall)
{
    int faults = 0;
    // Two fillers, so that every character starts at an odd and an even byte.
    for (const std::size_t filler : {std::size_t{4090}, std::size_t{4091}}) {
        const Text text = textOf(filler);
        std::vector<std::pair<std::string, std::vector<std::size_t>>> splittings;
        splittings.push_back({"in one write", {}});
        for (std::size_t at = filler - 2; at < text.bytes.size(); ++at)
            splittings.push_back({"two writes, split at " + std::to_string(at), {at}});
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            std::vector<std::size_t> splits{filler};
            for (std::size_t at = filler + piece; at < text.bytes.size(); at += piece)
                splits.push_back(at);
            splittings.push_back({"the filler, then pieces of " + std::to_string(piece), splits});
        }
        // The room (half the cap here) from before the mix to past it.
        for (std::size_t cap = 2 * (filler - 3); cap <= 2 * (text.bytes.size() + 3); ++cap) {
            for (const auto& [how, splits] : splittings) {
                bool whole = false;
                const std::string log = logOf(text, splits, cap, whole);
                const std::string fault = faultOf(log, whole, text, cap);
                EXPECT_EQ(fault, "") << "filler " << filler << ", cap " << cap << " (room " << roomOf(cap)
                                     << "), " << how;
                if (!fault.empty() && ++faults == 5)
                    return;
            }
        }
    }
}

TEST(CappedLog, WhatACutALoneLeadByteAndALeftOutLineLeave)
{
    const std::size_t cap = 8192;  // room for 4096 bytes of output
    const std::string x4095(4095, 'x');
    const std::string note = cutNote(cap);
    struct Row {
        const char* name;
        std::vector<std::string> writes;
        std::vector<std::string> closings;  // UTF-8
        std::size_t failFromWrite;          // 0: no write fails
        std::string log;
        bool whole;
    };
    const Row rows[] = {
        {"the room filled to a lead byte, its trail in the next write",
         {x4095 + "\x82", "\xA0 more"},
         {"end"},
         0,
         x4095 + "\r\n" + note + "end\r\n",
         true},
        {"a lead byte held for its trail, which comes and fits",
         {"ab\x82",
          "\xA0"
          "cd\r\n"},
         {"end"},
         0,
         "ab\x82\xA0"
         "cd\r\nend\r\n",
         true},
        {"output ending on a lead byte: cmd's byte stays, and the closing line starts a line",
         {"ab\x82"},
         {"end"},
         0,
         "ab\x82\r\nend\r\n",
         true},
        {"the same lead byte one past the room: the note instead",
         {x4095 + "x\x82"},
         {"end"},
         0,
         x4095 + "x\r\n" + note + "end\r\n",
         true},
        {"output to the last byte of the room and no more: nothing left out",
         {std::string(4094, 'x') + "\r\n"},
         {"end"},
         0,
         std::string(4094, 'x') + "\r\nend\r\n",
         true},
        {"output to the last byte of the room, then more: the note",
         {std::string(4094, 'x') + "\r\n", "more"},
         {"end"},
         0,
         std::string(4094, 'x') + "\r\n" + note + "end\r\n",
         true},
        {"a closing line past the cap is left out; the next still starts a line",
         {"ab"},
         {std::string(cap, 'y'), "end"},
         0,
         "ab\r\nend\r\n",
         false},
        {"a write that fails", {"ab"}, {"end"}, 2, "ab", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryFile file(row.failFromWrite);
        CappedLog log(file, cap);
        for (const std::string& write : row.writes)
            log.Output(write);
        for (const std::string& line : row.closings)
            log.Closing(line);
        EXPECT_EQ(file.bytes(), row.log);
        EXPECT_EQ(log.Whole(), row.whole);
        EXPECT_LE(file.bytes().size(), cap);
    }
}
