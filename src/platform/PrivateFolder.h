#pragma once
// The user's own folder for the files an unattended run writes and reads
// back (the one-line batch file of each entry, the record of an entry under
// way, the lock, the log of a run refused where its plan lies): made where
// it is missing, for the user alone.

#include "platform/Client.h"

#include <optional>
#include <string>

namespace horumina::platform {

// Windows: %LOCALAPPDATA%\Horumina\run, each folder made with a DACL of its
// own that lets only the user, the administrators and SYSTEM in (one that is
// there already keeps its own: the run checks it before it trusts it).
// POSIX: $XDG_STATE_HOME/horumina/run (else ~/.local/state/horumina/run),
// made with mode 0700. None, with the system's code in `error`, where it
// could not be made.
std::optional<std::string> PrivateRunFolder(int& error);

}  // namespace horumina::platform
