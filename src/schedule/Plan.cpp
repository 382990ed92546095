#include "schedule/Plan.h"

#include "platform/Text.h"
#include "schedule/ScheduleLog.h"
#include "schedule/TaskXml.h"
#include "script/BatchCommands.h"
#include "script/XcopyLine.h"

namespace horumina {

Plan ReadPlan(const std::string& path, std::string bytes)
{
    Plan plan;
    plan.path = path;
    plan.folder = TaskWorkingFolder(path);
    const std::size_t cut = path.find_last_of("\\/");
    plan.name = cut == std::string::npos ? path : path.substr(cut + 1);
    plan.logPath = ScheduleLogPath(path);
    plan.bytes = std::move(bytes);

    // Code page 932 never has a line feed as the second byte of a character:
    // the bytes split at LF as cmd splits the text.
    const std::vector<std::string_view> lines = CmdLines(plan.bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const platform::Cp932Decoded text = platform::DecodeCp932(lines[i]);
        if (text.ok) {
            if (const std::optional<ComposedLine> line = ReadComposedLine(text.utf8)) {
                PlanEntry entry;
                entry.line = number;
                entry.bytes = std::string(lines[i]);
                entry.text = text.utf8;
                entry.source = std::string(line->sourcePath);
                entry.destination = std::string(line->destinationPath);
                entry.options = line->options;
                entry.summary = SummaryLineOf(*line);
                plan.entries.push_back(std::move(entry));
                continue;
            }
            if (ChangesNothing(text.utf8))
                continue;
        }
        if (plan.firstOtherLine == 0)
            plan.firstOtherLine = number;
    }
    plan.entryByEntry = plan.firstOtherLine == 0 && !plan.entries.empty();
    return plan;
}

}  // namespace horumina
