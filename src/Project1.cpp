// ホルミナ's start-up.

#include "Startup.h"
#include "Unit1.h"
#include "app/Application.h"
#include "app/ProgramArguments.h"
#include "schedule/RunMode.h"

int main(int argc, char** argv)
{
    // Started by the task scheduler: the plan runs before, and instead of,
    // anything of the window.
    if (const std::optional<int> result = horumina::ScheduledRunFromCommandLine(argc, argv))
        return *result;
    TQtApplication toolkit(argc, argv);
    StartProgram();
    Form1->OpenArguments(ProgramArguments());
    Application->Run();
    EndProgram();
    return 0;
}
