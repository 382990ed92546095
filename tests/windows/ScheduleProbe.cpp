// 予約 from wherever this program lies, as horumina.exe would do it from its
// folder: registers a batch file's task, or writes what the dialog would say
// of the task's program. The suite runs copies of it from two folders, as a
// user runs an old and a new version of the program.
//
//   horumina_schedule_probe register <plan.bat>
//   horumina_schedule_probe find <plan.bat> <report.txt>
// The report (UTF-8): the program the task starts, how it stands to this
// one (running, other, gone, unknown), and the dialog's note about it.

#include "platform/Program.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleTexts.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args = horumina::platform::CommandLineArguments(argc, argv);
    if (args.size() < 3)
        return 2;
    const auto scheduler = horumina::SystemTaskScheduler();
    try {
        if (args[1] == "register") {
            horumina::TSchedule daily;
            daily.kind = horumina::ScheduleKind::Daily;
            scheduler->Register(args[2], daily);
            return 0;
        }
        if (args[1] == "find" && args.size() >= 4) {
            const horumina::TScheduledTask task = scheduler->Find(args[2]);
            using horumina::TaskProgram;
            using horumina::TaskProgramNote;
            const char* states[] = {"unknown", "running", "other", "gone"};
            const TaskProgramNote note = task.programState == TaskProgram::Other  ? TaskProgramNote::Other
                                         : task.programState == TaskProgram::Gone ? TaskProgramNote::Gone
                                                                                  : TaskProgramNote::None;
            const std::string report = horumina::TaskProgramText(task.registered, task.program) + "\n" +
                                       states[static_cast<int>(task.programState)] + "\n" +
                                       horumina::TaskProgramNoteText(note, task.schedule.has_value()) + "\n";
            const std::u8string name(args[3].begin(), args[3].end());
            std::ofstream out(std::filesystem::path(name), std::ios::binary);
            out << report;
            return out.good() ? 0 : 3;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
