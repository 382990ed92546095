#pragma once
// Start-up measurement: with HORUMINA_REPORT_FIRST_PAINT set, the program
// prints how long it took from process start until its main window was first
// painted, then quits. Without the variable nothing is installed.

class QWidget;

namespace horumina {

// A launcher may put the CLOCK_MONOTONIC time (in nanoseconds) at which it
// started the process in HORUMINA_LAUNCHED_AT_NS; otherwise the kernel's start
// time of the process is used (10 ms steps).
void ReportFirstPaintIfAsked(QWidget* mainWindow);

}  // namespace horumina
