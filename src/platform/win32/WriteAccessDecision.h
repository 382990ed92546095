#pragma once
// The decision over a security descriptor, apart from reading one, so that the
// Windows suites can hand it descriptors of their own (SDDL).

#include "platform/WriteAccess.h"

#include <string>

namespace horumina::platform {

// What counts on a folder above what runs: taking away or renaming what it
// holds or the folder itself, and the rights to grant oneself that.
inline constexpr unsigned kRightsAbove = kDelete | kDeleteChildren | kChangePermissions | kTakeOwnership;

// Who but `user` (a SID), the administrators, SYSTEM and TrustedInstaller may
// change the object that `descriptor` (a SECURITY_DESCRIPTOR holding at least
// its owner and DACL) guards. `folder`: the object is a folder, where deleting
// what it holds counts too. Only the rights of `counted` count (an owner
// always does). `path` is only passed on into the finding.
WriteAccessFinding DecideWriteAccess(const std::string& path, void* descriptor, void* user, bool folder,
                                     unsigned counted = ~0u);

// The SID of this process's user as text ("S-1-5-21-…"); "" when the token
// does not say.
std::string TokenUserSid();

}  // namespace horumina::platform
