#pragma once

#include <QStringList>

// The arguments the program was started with, without the program itself,
// as the system gave them: on Windows taken from the UTF-16 command line, so
// that a name outside the ANSI code page arrives whole.
QStringList ProgramArguments();
