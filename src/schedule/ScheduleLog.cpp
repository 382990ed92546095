#include "schedule/ScheduleLog.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "schedule/RunTexts.h"
#include "script/ScriptFile.h"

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
