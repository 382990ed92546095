#include "script/SavedScript.h"

#include "script/ComposerForm.h"
#include "script/ScriptComposer.h"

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

// Pairs entries with summary lines, both in order. A summary line that is
// some later entry's line pairs with the first such entry, and the entries
// passed over have lost their lines; any other summary line stands for none.
std::vector<Pairing> pairSummary(std::string_view summaryText, const std::vector<Line>& summaryLines,
                                 const std::vector<ScriptEntry>& entries)
{
    std::map<std::string_view, std::vector<std::size_t>> entriesByLine;
    for (std::size_t k = 0; k < entries.size(); ++k)
        entriesByLine[entries[k].summaryLine].push_back(k);

    std::vector<Pairing> pairings(entries.size());
    std::size_t nextEntry = 0;
    for (std::size_t i = 0; i < summaryLines.size() && nextEntry < entries.size(); ++i) {
        const auto found = entriesByLine.find(textOf(summaryText, summaryLines[i]));
        if (found == entriesByLine.end())
            continue;
        const std::vector<std::size_t>& candidates = found->second;
        const auto k = std::lower_bound(candidates.begin(), candidates.end(), nextEntry);
        if (k == candidates.end())
            continue;
        Pairing& pairing = pairings[*k];
        pairing.line = i;
        pairing.withNote = entries[*k].pause && i + 1 < summaryLines.size() &&
                           textOf(summaryText, summaryLines[i + 1]) == kPauseNote;
        if (pairing.withNote)
            ++i;
        nextEntry = *k + 1;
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
    const std::vector<ScriptEntry> entries = ScriptEntries(scriptText);
    const std::vector<Pairing> pairings = pairSummary(summaryText, linesOf(summaryText), entries);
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
    const Pairing pairing = pairSummary(summaryText, summaryLines, entries)[entry];

    // Both worked out before either text changes.
    eraseLines(scriptText, scriptLines, entries[entry].line, entries[entry].pause ? 2 : 1);
    if (pairing.line)
        eraseLines(summaryText, summaryLines, *pairing.line, pairing.withNote ? 2 : 1);
}

}  // namespace horumina
