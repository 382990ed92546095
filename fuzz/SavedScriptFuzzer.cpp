// Opening a saved batch file and taking entries out, with any bytes.
// - As a file: the bytes are refused, or saving the text they give writes
//   the same bytes back; the summary read from it pairs each of its lines
//   with the entry it was written for (and every other line with none); and
//   taking an entry out removes exactly that entry's lines from both texts.
// - The same bytes cut in two, as a script text and a summary the user
//   edited: taking any entry out removes its own lines from the script and
//   at most two whole lines from the summary, never any other byte.

#include "FuzzCheck.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/ScriptFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text with its lines (each with its CR LF) from `first` on, `count` of
// them, left out.
std::string withoutLines(std::string_view text, std::size_t first, std::size_t count)
{
    std::string out;
    std::size_t line = 0;
    for (std::size_t begin = 0; begin < text.size(); ++line) {
        std::size_t end = text.find("\r\n", begin);
        end = end == std::string_view::npos ? text.size() : end + 2;
        if (line < first || line >= first + count)
            out.append(text.substr(begin, end - begin));
        begin = end;
    }
    return out;
}

std::size_t linesIn(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t begin = 0; begin < text.size(); ++n) {
        const std::size_t end = text.find("\r\n", begin);
        begin = end == std::string_view::npos ? text.size() : end + 2;
    }
    return n;
}

void checkOpenedFile(std::string_view bytes)
{
    const horumina::ScriptTextReading reading = horumina::ReadScriptText(bytes);
    if (reading.refusal) {
        FUZZ_CHECK(reading.line >= 1, "a refusal names no line");
        FUZZ_CHECK(reading.scriptText.empty(), "a refused file still gave a text");
        return;
    }
    const std::string& script = reading.scriptText;
    FUZZ_CHECK(horumina::ScriptFileBytes(script) == bytes, "saving the opened file writes other bytes");

    const std::string summary = horumina::SummaryOfScript(script);
    const std::vector<horumina::ScriptEntry> entries = horumina::ScriptEntries(script);
    // Walk both texts: an entry's lines in the summary stand where its lines
    // stand in the script.
    std::size_t entry = 0;
    const std::size_t lines = linesIn(script);
    FUZZ_CHECK(linesIn(summary) == lines, "the summary has another number of lines than the script");
    for (std::size_t line = 0; line < lines; ++line) {
        const std::optional<std::size_t> found = horumina::EntryAtSummaryLine(script, summary, line);
        if (entry < entries.size() && entries[entry].line == line) {
            FUZZ_CHECK(found == entry, "an entry's summary line leads elsewhere");
            if (entries[entry].pause)
                FUZZ_CHECK(horumina::EntryAtSummaryLine(script, summary, ++line) == entry,
                           "an entry's pause note leads elsewhere");
            ++entry;
        } else {
            FUZZ_CHECK(!found, "a line of another hand stands for an entry");
        }
    }
    if (entries.empty())
        return;

    const std::size_t k = bytes.size() % entries.size();
    std::string s = script, m = summary;
    horumina::RemoveBackupEntry(s, m, k);
    const std::size_t count = entries[k].pause ? 2 : 1;
    FUZZ_CHECK(s == withoutLines(script, entries[k].line, count),
               "the script lost other bytes than the entry");
    FUZZ_CHECK(m == withoutLines(summary, entries[k].line, count),
               "the summary lost other bytes than the entry");
}

void checkEditedSummary(std::string_view script, std::string_view summary, std::size_t pick)
{
    const std::vector<horumina::ScriptEntry> entries = horumina::ScriptEntries(script);
    const std::size_t summaryLines = linesIn(summary);
    if (summaryLines > 0) {
        const std::optional<std::size_t> found =
            horumina::EntryAtSummaryLine(script, summary, pick % summaryLines);
        FUZZ_CHECK(!found || *found < entries.size(), "a summary line leads past the last entry");
    }
    if (entries.empty())
        return;
    const std::size_t k = pick % entries.size();
    std::string s(script), m(summary);
    horumina::RemoveBackupEntry(s, m, k);
    FUZZ_CHECK(s == withoutLines(script, entries[k].line, entries[k].pause ? 2 : 1),
               "the script lost other bytes than the entry");
    bool found = m == summary;
    for (std::size_t first = 0; first < summaryLines && !found; ++first)
        for (std::size_t count = 1; count <= 2 && !found; ++count)
            found = m == withoutLines(summary, first, count);
    FUZZ_CHECK(found, "the summary lost more than the entry's lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkOpenedFile(bytes);
    const std::size_t cut = size / 2;
    checkEditedSummary(bytes.substr(0, cut), bytes.substr(cut), size);
    return 0;
}
