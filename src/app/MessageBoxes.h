#pragma once
// The program's message boxes. Each one is modal over the whole program,
// shows its text as plain text (messages carry paths and names as the user
// typed them: "<b>" is text), and gives the focus back to the window that
// was in use once it closes.

#include <QString>

// The simple message box: no icon, one "OK" that Enter and Esc press. It
// stands in the middle of the screen, wherever the window in use is.
void ShowMessage(const QString& text);

// Asks a question with "はい" and "いいえ"; true for はい. Enter, Esc and
// closing the box answer いいえ.
bool AskYesNo(const QString& text);

// The default error box: the error icon and OK, over the window in use, the
// message as ErrorBoxText shows it.
void ShowErrorBox(const QString& title, const QString& message);

// The default error box's text: a message whose last character lies above
// the full stop gets a "." appended.
QString ErrorBoxText(const QString& message);
