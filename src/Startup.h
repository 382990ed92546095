#pragma once
// ホルミナ's start and end, beside the program's entry because they create the
// forms. The program and the widget tests both go through these, so that the
// tests meet the windows exactly as a user does.

// Makes the application object, readies the platform and the look, names the
// program and creates both windows (the first one is the main window). The
// toolkit (TQtApplication) must exist already.
void StartProgram();

// Closes both windows and the application object; StartProgram may then
// start the program again.
void EndProgram();
