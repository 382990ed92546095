#include "schedule/RunJournal.h"

#include <charconv>
#include <string_view>

namespace horumina {

namespace {

// The file's first line: only a file that begins with it is read.
constexpr std::string_view kJournalMark = "horumina entries under way 1\n";
constexpr std::size_t kJournalLimit = std::size_t{4} << 20;

}  // namespace

std::vector<JournalRecord> ReadJournal(const std::string& path, platform::RunSystem& system)
{
    std::vector<JournalRecord> records;
    const platform::HeldRead file = system.ReadAndHold(path, kJournalLimit);
    if (file.status != platform::ReadResult::Status::Ok || !file.bytes.starts_with(kJournalMark))
        return records;
    std::string_view rest = std::string_view(file.bytes).substr(kJournalMark.size());
    // One record a line: the time, a blank, the entry's line (which holds no
    // line feed).
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            break;  // a record cut short is no record
        const std::string_view record = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::size_t blank = record.find(' ');
        std::int64_t since = 0;
        if (blank == std::string_view::npos ||
            std::from_chars(record.data(), record.data() + blank, since).ec != std::errc())
            continue;
        records.push_back({std::string(record.substr(blank + 1)), since});
    }
    return records;
}

bool WriteJournal(const std::string& path, const std::vector<JournalRecord>& records,
                  platform::RunSystem& system)
{
    if (records.empty())
        return system.RemoveFile(path) || !system.Facts(path);
    std::string text(kJournalMark);
    for (const JournalRecord& record : records)
        text += std::to_string(record.since) + " " + record.line + "\n";
    return system.ReplaceFile(path, text);
}

}  // namespace horumina
