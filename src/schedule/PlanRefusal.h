#pragma once
// Why a batch file may not run unattended, as a value: 予約 says from it that
// the file cannot be registered, a scheduled run that it did not run it.

#include <cstddef>
#include <string>

namespace horumina {

struct PlanRefusal {
    enum class Reason {
        Missing,            // no batch file at the path, or none that can be read (`path`: the path)
        FolderGone,         // the batch file's folder is gone (`subject`: the folder)
        AmbiguousPath,      // the path names two entries (`subject`, `other`: both readings)
        Empty,              // the batch file holds nothing that copies anything
        AsksEveryRun,       // an entry copies with /P (`subject`: the entry's summary line, `entry` from 1)
        WaitsForKey,        // an XCOPY waits for a key (/W) (`subject`: the line, `entry` from 1)
        VariableInPath,     // the path holds %NAME% of a variable (`subject`: NAME)
        VariableInProgram,  // the program's own path does (`path`: the program, `subject`: NAME)
        LogNotOurs,      // the log's name is taken by a file the program did not make (`subject`: its path)
        LogIsLink,       // the log's name is a link or a file of several names (`subject`: its path)
        FolderTooLong,   // the batch file's folder is longer than cmd and a task take (`subject`: the folder,
                         // `entry`: the limit in characters)
        ProgramTooLong,  // the program's own path is (`entry`: the limit)
        // What a task runs (the program, a file beside it, the batch file or
        // its folder, a folder above either) can be changed by someone else
        // (`path`: the file or folder, `subject`: who)...
        OthersMayChange,
        NoPermissions,  // ...on a drive that keeps no permissions (FAT)
        AccessUnread,   // ...cannot be told: its permissions could not be read (`subject`: why)
        AccessUnknown,  // ...cannot be told: its permissions hold what the check does not know
    };
    Reason reason = Reason::Missing;
    std::string path;
    std::string subject;
    std::size_t entry = 0;
    std::string other;

    // Whether the refusal is about who may change a file or folder: a run
    // refused so writes nothing beside the plan.
    bool AboutWriteAccess() const
    {
        return reason == Reason::OthersMayChange || reason == Reason::NoPermissions ||
               reason == Reason::AccessUnread || reason == Reason::AccessUnknown;
    }
};

}  // namespace horumina
