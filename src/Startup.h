#pragma once
// ホルミナ's start and end, beside the program's entry because they create the
// forms. The program and the widget tests both go through these, so that the
// tests meet the windows exactly as a user does.

// Makes the application object, readies the platform and the look, names the
// program and creates the main window and the chooser (the 予約 dialog is
// made when it first opens) and gives the main window its task scheduler. The
// toolkit (TQtApplication) must exist already.
void StartProgram();

// Closes the windows and the application object; StartProgram may then
// start the program again.
void EndProgram();
