#pragma once
// The decision over a security descriptor, apart from reading one, so that the
// Windows suites can hand it descriptors of their own (SDDL).

#include "platform/WriteAccess.h"

#include <string>

namespace horumina::platform {

// Who but `user` (a SID), the administrators, SYSTEM and TrustedInstaller may
// change the object that `descriptor` (a SECURITY_DESCRIPTOR holding at least
// its owner and DACL) guards. `folder`: the object is a folder, where deleting
// what it holds counts too. `path` is only passed on into the finding.
WriteAccessFinding DecideWriteAccess(const std::string& path, void* descriptor, void* user, bool folder);

// The SID of this process's user as text ("S-1-5-21-…"); "" when the token
// does not say.
std::string TokenUserSid();

}  // namespace horumina::platform
