#pragma once
// The parts of a run's notice that the Windows suites reach into: how its
// texts are cut to the notification area's fixed fields, and what the
// notification area sends back to the notice's window.

#include <cstddef>
#include <string>
#include <string_view>

namespace horumina::platform {

// `text` as it fits a field of `capacity` UTF-16 units, its terminating NUL
// included (szInfoTitle 64, szInfo 256, szTip 128). A text that does not fit
// ends in "…" after the longest head that leaves room for it, never between
// the two halves of a surrogate pair, and without blanks or line breaks
// before the "…".
std::wstring FitNoticeField(std::wstring_view text, std::size_t capacity);

// The notice's window: a hidden top-level window of this class, made by the
// thread that shows the notice. The notification area reports on the icon
// with this message, its low word of lParam the event (NIN_BALLOONUSERCLICK,
// NIN_BALLOONTIMEOUT, ...).
inline constexpr wchar_t kNoticeWindowClass[] = L"HoruminaRunNotice";
inline constexpr unsigned kNoticeCallbackMessage = 0x8000 + 1;  // WM_APP + 1
inline constexpr unsigned kNoticeIconId = 1;

}  // namespace horumina::platform
