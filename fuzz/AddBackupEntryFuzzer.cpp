// AddBackupEntry with any texts, paths and options, over several presses: the
// script text must be the old text followed by exactly one backup entry, and
// the summary text the old text followed by exactly one summary entry. The
// expected pieces are written out below from the tables of the two entries
// and of the options, not taken from the code under test. No path exists and
// no name is a variable, so every "%" of a path is part of a name, doubled in
// the script and single in the summary. A script text whose last line has no
// line break gets one before the entry, so that the entry starts a line.

#include "FuzzCheck.h"
#include "script/ScriptComposer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

using fuzz::Cursor;
using horumina::TCopyOptions;

namespace {

struct Switch {
    bool TCopyOptions::*state;
    std::string_view text;
};

// The switch options in the order that their texts stand in an XCOPY line.
constexpr Switch kSwitchOrder[] = {
    {&TCopyOptions::CheckBox1, " /D"},  {&TCopyOptions::CheckBox2, " /C"},
    {&TCopyOptions::CheckBox3, " /F"},  {&TCopyOptions::CheckBox4, " /U"},
    {&TCopyOptions::CheckBox5, " /Y"},  {&TCopyOptions::CheckBox6, " /P"},
    {&TCopyOptions::CheckBox7, " /S"},  {&TCopyOptions::CheckBox8, " /R"},
    {&TCopyOptions::CheckBox9, " /Q"},  {&TCopyOptions::CheckBox10, " /N"},
    {&TCopyOptions::CheckBox12, " /I"}, {&TCopyOptions::CheckBox13, " /H"},
};
constexpr bool TCopyOptions::*kPause = &TCopyOptions::CheckBox11;
constexpr std::string_view kPauseNote = "ここでいったん途中経過の表示";

// The thirteen check boxes by number, one bit each.
TCopyOptions OptionsFrom(std::uint16_t bits)
{
    constexpr bool TCopyOptions::*byNumber[] = {
        &TCopyOptions::CheckBox1,  &TCopyOptions::CheckBox2,  &TCopyOptions::CheckBox3,
        &TCopyOptions::CheckBox4,  &TCopyOptions::CheckBox5,  &TCopyOptions::CheckBox6,
        &TCopyOptions::CheckBox7,  &TCopyOptions::CheckBox8,  &TCopyOptions::CheckBox9,
        &TCopyOptions::CheckBox10, &TCopyOptions::CheckBox11, &TCopyOptions::CheckBox12,
        &TCopyOptions::CheckBox13,
    };
    TCopyOptions options;
    for (std::size_t i = 0; i < std::size(byNumber); ++i)
        options.*byNumber[i] = (bits >> i) & 1;
    return options;
}

// The line break that must come between an old text and the new entry.
std::string_view BreakAfter(std::string_view before)
{
    return before.empty() || before.ends_with("\r\n") ? std::string_view() : std::string_view("\r\n");
}

void CheckScriptEntry(std::string_view before, std::string_view after, std::string_view source,
                      std::string_view destination, const TCopyOptions& options)
{
    FUZZ_CHECK(after.substr(0, before.size()) == before, "the old script text is not kept as the beginning");
    Cursor entry(after.substr(before.size()));
    FUZZ_CHECK(entry.Take(BreakAfter(before)), "the entry does not start a line of its own");
    FUZZ_CHECK(entry.Take("XCOPY \""), "the entry does not start with XCOPY and a double quote");
    FUZZ_CHECK(entry.Take(source), "the source path is not copied unchanged");
    FUZZ_CHECK(entry.Take("\" \""), "no quote, blank, quote between the paths");
    FUZZ_CHECK(entry.Take(destination), "the destination path is not copied unchanged");
    FUZZ_CHECK(entry.Take("\""), "no closing quote after the destination");
    std::size_t switches = 0;
    for (const Switch& s : kSwitchOrder) {
        if (options.*s.state) {
            FUZZ_CHECK(entry.Take(s.text), "a ticked switch is missing or out of order");
            ++switches;
        }
    }
    if (options.*kPause)
        FUZZ_CHECK(entry.Take("\r\nPAUSE"), "the pause line is missing");
    FUZZ_CHECK(entry.Take("\r\n"), "the entry does not end in CR LF");
    FUZZ_CHECK(entry.AtEnd(), "more than one entry was appended");
    FUZZ_CHECK(after.size() - before.size() - BreakAfter(before).size() ==
                   13 + source.size() + destination.size() + 3 * switches + (options.*kPause ? 7 : 0),
               "the entry's length is not what its pieces add up to");
}

void CheckSummaryEntry(std::string_view before, std::string_view after, std::string_view source,
                       std::string_view destination, const TCopyOptions& options)
{
    FUZZ_CHECK(after.substr(0, before.size()) == before, "the old summary text is not kept as the beginning");
    Cursor entry(after.substr(before.size()));
    FUZZ_CHECK(entry.Take(source), "the summary does not start with the source path");
    FUZZ_CHECK(entry.Take("  --->  "), "the arrow between the paths is missing");
    FUZZ_CHECK(entry.Take(destination), "the destination path is not copied unchanged");
    if (options.*kPause) {
        FUZZ_CHECK(entry.Take("\r\n"), "no line break before the pause note");
        FUZZ_CHECK(entry.Take(kPauseNote), "the pause note is missing");
    }
    FUZZ_CHECK(entry.Take("\r\n"), "the summary entry does not end in CR LF");
    FUZZ_CHECK(entry.AtEnd(), "more than one summary entry was appended");
}

const horumina::PathFacts kNothingExists{[](const std::string&) { return false; },
                                         [](std::string_view) { return false; }};

std::string doubledPercents(std::string_view path)
{
    std::string out;
    for (const char c : path)
        out += c == '%' ? std::string_view("%%") : std::string_view(&c, 1);
    return out;
}

// A path: its own text, or a piece of one of the two texts themselves (the
// composer must not lose a path that lives inside the text it appends to).
std::string_view PathFrom(FuzzedDataProvider& in, std::string& own, const std::string& script,
                          const std::string& summary)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 1:
    case 2: {
        const std::string& text = in.ConsumeBool() ? script : summary;
        const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, text.size());
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, text.size() - from);
        return std::string_view(text).substr(from, length);
    }
    default: own = in.ConsumeRandomLengthString(256); return own;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string script = in.ConsumeRandomLengthString(512);
    std::string summary = in.ConsumeRandomLengthString(512);

    for (int press = 0; press < 8 && in.remaining_bytes() > 0; ++press) {
        if (in.ConsumeIntegralInRange<int>(0, 15) == 0) {
            horumina::ClearBackupEntries(script, summary);
            FUZZ_CHECK(script.empty() && summary.empty(), "clearing left text behind");
            continue;
        }
        const TCopyOptions options = OptionsFrom(in.ConsumeIntegral<std::uint16_t>());
        std::string ownSource, ownDestination;
        const std::string_view source = PathFrom(in, ownSource, script, summary);
        const std::string_view destination = PathFrom(in, ownDestination, script, summary);

        // What the paths and texts were before the press (the paths may live inside the texts).
        const std::string sourceBefore(source), destinationBefore(destination);
        const std::string scriptBefore = script, summaryBefore = summary;

        horumina::AddBackupEntry(script, summary, source, destination, options, kNothingExists);

        CheckScriptEntry(scriptBefore, script, doubledPercents(sourceBefore),
                         doubledPercents(destinationBefore), options);
        CheckSummaryEntry(summaryBefore, summary, sourceBefore, destinationBefore, options);
    }
    return 0;
}
