#pragma once
// What the start-up benchmark asks of the programs it starts: print how long
// it took from process start until the window was first painted, then quit.

class QWidget;

namespace horumina::bench {

// StartupBench puts the CLOCK_MONOTONIC time (in nanoseconds) at which it
// started the process in HORUMINA_LAUNCHED_AT_NS; without it (a run under
// valgrind, say) the kernel's start time of the process is used (10 ms steps).
// On Windows the time counts from the process's creation by the system.
void ReportFirstPaint(QWidget* window);

}  // namespace horumina::bench
