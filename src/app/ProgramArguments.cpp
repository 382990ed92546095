#include "app/ProgramArguments.h"

#include <QCoreApplication>

QStringList ProgramArguments()
{
    // On Windows Qt builds this list from the UTF-16 command line
    // (GetCommandLineW), so a file name outside the ANSI code page arrives
    // whole; elsewhere from argv, in the locale's encoding.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}
