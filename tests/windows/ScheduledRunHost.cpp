// The program's run mode without its window: what the task starts, for the
// suites that start it as the task scheduler would. The program itself hands
// its arguments to the same function before anything else.

#include "schedule/RunMode.h"

int main(int argc, char** argv)
{
    // Not the run switch: no window to fall back to here.
    return horumina::ScheduledRunFromCommandLine(argc, argv).value_or(2);
}
