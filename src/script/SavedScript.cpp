#include "script/SavedScript.h"

#include "script/ScriptComposer.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <map>

namespace horumina {

namespace {

// One line of a text: where it starts, where its text ends, and where the
// next line starts (after its CR LF, if it has one).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t breakAt = text.find(kCrLf, begin);
        if (breakAt == std::string_view::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        lines.push_back({begin, breakAt, breakAt + kCrLf.size()});
        begin = breakAt + kCrLf.size();
    }
    return lines;
}

std::string_view textOf(std::string_view text, const Line& line)
{
    return text.substr(line.begin, line.end - line.begin);
}

std::vector<ScriptEntry> entriesOf(std::string_view scriptText, const std::vector<Line>& lines)
{
    std::vector<ScriptEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<ComposedLine> composed = ReadComposedLine(textOf(scriptText, lines[i]));
        if (!composed)
            continue;
        ScriptEntry entry;
        entry.line = i;
        entry.pause = i + 1 < lines.size() && IsPauseLine(textOf(scriptText, lines[i + 1]));
        entry.summaryLine = SummaryLineOf(*composed);
        if (entry.pause)
            ++i;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Where an entry's summary lines stand, if anywhere.
struct Pairing {
    std::optional<std::size_t> line;  // the summary line
    bool withNote = false;            // and the pause note right after it
};

// Pairs entries with summary lines, both in order, against what the summary
// of the script would be: each entry's line, and each other line of the
// script as it stands. A summary line that is some later line of that
// reading pairs with the first such line, and what is passed over has lost
// its lines; any other summary line (one the user typed) stands for none,
// and so does each of the lines of a text that the summary holds more often
// than the reading.
// The script's other lines take part so that one of them that reads like an
// entry's summary line (a hand-written "a  --->  b") never stands for it.
std::vector<Pairing> pairSummary(std::string_view summaryText, const std::vector<Line>& summaryLines,
                                 std::string_view scriptText, const std::vector<Line>& scriptLines,
                                 const std::vector<ScriptEntry>& entries)
{
    struct Item {
        std::string_view text;
        std::optional<std::size_t> entry;
    };
    std::vector<Item> reading;
    reading.reserve(scriptLines.size());
    for (std::size_t i = 0, k = 0; i < scriptLines.size(); ++i) {
        if (k < entries.size() && entries[k].line == i) {
            reading.push_back({entries[k].summaryLine, k});
            if (entries[k].pause)
                ++i;
            ++k;
        } else {
            reading.push_back({textOf(scriptText, scriptLines[i]), std::nullopt});
        }
    }
    std::map<std::string_view, std::vector<std::size_t>> where;
    for (std::size_t r = 0; r < reading.size(); ++r)
        where[reading[r].text].push_back(r);
    // A text that the summary holds more often than the reading: the user
    // typed or pasted a copy of a line, and which of the equal lines is the
    // copy cannot be told from the texts. None of them stands for anything,
    // so that the menu never takes the copy and leaves the line of ours.
    std::map<std::string_view, std::size_t> inSummary;
    for (const Line& line : summaryLines)
        if (const std::string_view text = textOf(summaryText, line); where.count(text) != 0)
            ++inSummary[text];

    std::vector<Pairing> pairings(entries.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < summaryLines.size() && next < reading.size(); ++i) {
        const auto found = where.find(textOf(summaryText, summaryLines[i]));
        if (found == where.end() || inSummary[found->first] > found->second.size())
            continue;
        const auto r = std::lower_bound(found->second.begin(), found->second.end(), next);
        if (r == found->second.end())
            continue;
        next = *r + 1;
        const std::optional<std::size_t> k = reading[*r].entry;
        if (!k)
            continue;
        Pairing& pairing = pairings[*k];
        pairing.line = i;
        pairing.withNote = entries[*k].pause && i + 1 < summaryLines.size() &&
                           textOf(summaryText, summaryLines[i + 1]) == kPauseNote;
        if (pairing.withNote)
            ++i;
    }
    return pairings;
}

void eraseLines(std::string& text, const std::vector<Line>& lines, std::size_t first, std::size_t count)
{
    const std::size_t begin = lines[first].begin;
    const std::size_t end = lines[first + count - 1].next;
    text.erase(begin, end - begin);
}

}  // namespace

std::vector<ScriptEntry> ScriptEntries(std::string_view scriptText)
{
    return entriesOf(scriptText, linesOf(scriptText));
}

std::string SummaryOfScript(std::string_view scriptText)
{
    const std::vector<Line> lines = linesOf(scriptText);
    const std::vector<ScriptEntry> entries = entriesOf(scriptText, lines);
    std::string summary;
    summary.reserve(scriptText.size());
    auto entry = entries.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (entry != entries.end() && entry->line == i) {
            summary.append(entry->summaryLine);
            if (entry->pause) {
                summary.append(kCrLf).append(kPauseNote);
                ++i;
            }
            ++entry;
        } else {
            summary.append(textOf(scriptText, lines[i]));
        }
        summary.append(kCrLf);
    }
    return summary;
}

std::optional<std::size_t> EntryAtSummaryLine(std::string_view scriptText, std::string_view summaryText,
                                              std::size_t summaryLine)
{
    const std::vector<Line> scriptLines = linesOf(scriptText);
    const std::vector<ScriptEntry> entries = entriesOf(scriptText, scriptLines);
    const std::vector<Pairing> pairings =
        pairSummary(summaryText, linesOf(summaryText), scriptText, scriptLines, entries);
    for (std::size_t k = 0; k < pairings.size(); ++k) {
        const Pairing& p = pairings[k];
        if (p.line && (*p.line == summaryLine || (p.withNote && *p.line + 1 == summaryLine)))
            return k;
    }
    return std::nullopt;
}

void RemoveBackupEntry(std::string& scriptText, std::string& summaryText, std::size_t entry)
{
    const std::vector<Line> scriptLines = linesOf(scriptText);
    const std::vector<ScriptEntry> entries = entriesOf(scriptText, scriptLines);
    if (entry >= entries.size())
        return;
    const std::vector<Line> summaryLines = linesOf(summaryText);
    const Pairing pairing = pairSummary(summaryText, summaryLines, scriptText, scriptLines, entries)[entry];

    // Both worked out before either text changes.
    eraseLines(scriptText, scriptLines, entries[entry].line, entries[entry].pause ? 2 : 1);
    if (pairing.line)
        eraseLines(summaryText, summaryLines, *pairing.line, pairing.withNote ? 2 : 1);
}

}  // namespace horumina
