#pragma once
// The notice to the signed-in user after an unattended run.

#include "platform/Client.h"

#include <chrono>
#include <string>

namespace horumina::platform {

// How long a run's notice stays for a click on it at most (the run waits
// that long).
inline constexpr std::chrono::seconds kRunNoticeStay{8};

// A notice to the signed-in user that an unattended run needs a look.
// Windows: a balloon from an icon of its own in the notification area
// (Windows 10 and 11 show it as a toast), titled `title`, saying `text`; a
// click on it while it shows opens `openOnClick` with the system's opener.
// Returns once the notice is gone, at most `stay` after it was shown, and
// takes the icon away: nothing stays resident. False where the system could
// not show it (POSIX: there is none).
bool ShowRunNotice(const std::string& title, const std::string& text, const std::string& openOnClick,
                   std::chrono::milliseconds stay);

}  // namespace horumina::platform
