#pragma once
// The operating system as ホルミナ needs it: one header per concern, each
// system (posix/, win32/) implementing it in one file per concern. Standard
// C++ only; every text is UTF-8. Paths may use "\" or "/" as separator: the
// system composes paths with "\". On POSIX, where a name may itself hold a
// "\", each call into the OS reads a "\" as a separator only where no entry
// of the literal name exists, so that a path the system handed out reaches
// it as it is.
//
// Every header of the platform includes this one, which refuses the forms:
// only the script core, the schedule, the shell namespace and their tests
// reach the operating system.

#if !defined(HORUMINA_PLATFORM_CLIENT)
#error \
    "Only the script core, the schedule and the shell namespace reach the operating system; forms ask them."
#endif
