#pragma once
// The files an unattended run reads or writes while it runs, each held as the
// run met it: the plan that cmd reads, the one-line batch file of an entry,
// the log, the lock that keeps a second run of one plan from starting beside
// the first.

#include "platform/Client.h"
#include "platform/Files.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace horumina::platform {

// A file kept from change while the object lives. Windows: nobody, the
// user's own other programs included, may write, rename or delete it, while
// anyone may still read it (cmd reads a batch file again for every command
// it runs). POSIX has no such lock: there nothing but the suites' stand-ins
// runs a plan.
class HeldFile {
public:
    virtual ~HeldFile() = default;
};

// A whole file read through the handle that then holds it.
struct HeldRead {
    ReadResult::Status status = ReadResult::Status::Unreadable;
    std::string bytes;               // Ok only
    int error = 0;                   // Unreadable: the system's code (Windows numbering, ErrorCodes.h)
    std::unique_ptr<HeldFile> hold;  // Ok only
};
HeldRead ReadAndHold(const std::string& path, std::size_t limit);

// A file written from its start as a run goes on, readable by others
// meanwhile.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool Write(std::string_view bytes) = 0;
};

// The log's name opened for a fresh log, never through a link: a new file,
// or a regular file of one name only (no hard link elsewhere) whose first
// `headBytes` bytes, read through the very handle that then writes it,
// `mayReplace` accepts; that file is then cut to nothing.
struct LogOpening {
    enum class Result {
        Opened,          // `file` writes the log
        Link,            // a symbolic link, a junction or a file of several names
        NotReplaceable,  // a folder, a device, or a file that `mayReplace` refused
        Failed,          // the system refused (`error`): a full disk, no right to write, a folder gone
    } result = Result::Failed;
    std::unique_ptr<OutputFile> file;
    int error = 0;
};
LogOpening OpenLogFile(const std::string& path, std::size_t headBytes,
                       const std::function<bool(std::string_view head)>& mayReplace);

// A file of `bytes` made at `path`, which must not exist yet (never written
// through a link or over another's file); false with the system's code in
// `error` where it could not be made whole (nothing is left behind then).
bool WriteNewFile(const std::string& path, std::string_view bytes, int& error);

// Takes the file away; false where the system refused or nothing was there.
bool RemoveFile(const std::string& path);

// The lock file at `path` (made where missing) held by this process alone
// until the object goes, also when the process is ended from outside. None
// where another process holds it (`heldByAnother`) or it could not be made
// (`error`).
std::unique_ptr<HeldFile> LockExclusively(const std::string& path, bool& heldByAnother, int& error);

}  // namespace horumina::platform
