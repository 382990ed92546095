// A run's notice against the system itself (here: wine and its notification
// area on the stage's display): shown, answered, and gone on time.

#include "platform/Files.h"
#include "platform/Notice.h"
#include "platform/win32/Notice.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace testsupport;
using horumina::platform::FitNoticeField;
using horumina::platform::kNoticeCallbackMessage;
using horumina::platform::ShowRunNotice;
using std::chrono::milliseconds;

namespace {

// The title and the text of a failed run's notice, the text long enough to
// be cut.
const std::string kTitle = "ホルミナ";
const std::string kText = "前回の結果: 書き込みに失敗しました";
std::string LongText()
{
    std::string text;
    while (text.size() < 1200)
        text += kText + "\r\n";
    return text;
}

long long MillisecondsSince(ULONGLONG start)
{
    return static_cast<long long>(GetTickCount64() - start);
}

BOOL CALLBACK TakeNoticeWindow(HWND window, LPARAM found)
{
    wchar_t type[64] = {};
    GetClassNameW(window, type, 64);
    if (std::wstring_view(type) != horumina::platform::kNoticeWindowClass)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// What `find` finds, once it finds it within `within`; null after that.
template <typename Find>
HWND WaitForWindow(Find find, milliseconds within)
{
    const ULONGLONG deadline = GetTickCount64() + within.count();
    do {
        if (const HWND found = find())
            return found;
        Sleep(10);
    } while (GetTickCount64() < deadline);
    return nullptr;
}

// The notice's window among the windows of `thread`, once it is there.
HWND WaitForNoticeWindow(DWORD thread, milliseconds within)
{
    return WaitForWindow(
        [thread] {
            HWND found = nullptr;
            EnumThreadWindows(thread, TakeNoticeWindow, reinterpret_cast<LPARAM>(&found));
            return found;
        },
        within);
}

// Where the X display has no tray of its own (the stage's Xvfb), wine shows
// the notification area's icons in a small window of its own, shown while it
// holds any. Null elsewhere.
HWND WinesOwnTray()
{
    return UnderWine() ? FindWindowW(L"__winex11_standalone_tray", nullptr) : nullptr;
}

// The desktop's notification area, once there. Under wine it belongs to the
// desktop's explorer, which starts when a program first asks for the
// desktop and makes the area a moment after the desktop is there: a suite
// that is the first to ask may look too early (1 start in 6 here, where the
// suites before it left no explorer running).
HWND NotificationArea(milliseconds within)
{
    GetDesktopWindow();  // under wine: starts the desktop's explorer where none runs
    return WaitForWindow([] { return FindWindowW(L"Shell_TrayWnd", nullptr); }, within);
}

class Win32NoticeAnswer : public FreshFolderTest {};

}  // namespace

TEST(Win32NoticeText, IsCutToItsFieldWholeAndMarked)
{
    const std::wstring pair = L"\U00020B9F";  // 𠮟, two UTF-16 units
    const std::wstring a62(62, L'あ');
    struct Case {
        const char* name;
        std::wstring text;
        std::size_t capacity;
        std::wstring fitted;
    };
    const Case cases[] = {
        {"fits with its NUL", std::wstring(63, L'あ'), 64, std::wstring(63, L'あ')},
        {"one unit too long", std::wstring(64, L'あ'), 64, a62 + L"…"},
        {"a pair that fits whole", std::wstring(61, L'あ') + pair, 64, std::wstring(61, L'あ') + pair},
        {"a pair across the cut", std::wstring(61, L'あ') + pair + L"い", 64, std::wstring(61, L'あ') + L"…"},
        {"a pair just before the cut", std::wstring(60, L'あ') + pair + L"いう", 64,
         std::wstring(60, L'あ') + pair + L"…"},
        {"a line break before the cut", std::wstring(60, L'あ') + L" \r\nいう", 64,
         std::wstring(60, L'あ') + L"…"},
        {"an ideographic space before the cut", a62 + L"\u3000いう", 65, a62 + L"…"},
        {"the balloon's text", std::wstring(300, L'い'), 256, std::wstring(254, L'い') + L"…"},
        {"room for the mark alone", L"あいう", 2, L"…"},
        {"room for nothing", L"あいう", 1, L""},
        {"no field", L"あいう", 0, L""},
        {"no text", L"", 64, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring fitted = FitNoticeField(c.text, c.capacity);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_LT(fitted.size(), std::max<std::size_t>(c.capacity, 1));
    }
}

// Wine's notification area sends nothing back about its balloon: the notice
// stays its whole time there, and not a moment longer than the margin for
// taking the icon away. The icon is gone when the call returns: wine would
// take it away soon after on its own once the window goes, Windows leaves it
// standing until the pointer passes over it.
TEST(Win32Notice, ShowsInTheNotificationAreaAndGoesWithinItsStay)
{
    ASSERT_NE(NotificationArea(milliseconds(10000)), nullptr)
        << "no notification area on this desktop (wine makes one only on an X display)";
    const milliseconds stay(1500);
    std::atomic<bool> returned = false, iconSeen = false;
    std::thread watch([&] {
        while (!returned && !iconSeen) {
            const HWND tray = WinesOwnTray();
            iconSeen = tray && IsWindowVisible(tray);
            Sleep(20);
        }
    });
    const ULONGLONG start = GetTickCount64();
    const bool shown = ShowRunNotice(kTitle, LongText(), "", stay);
    const long long took = MillisecondsSince(start);
    const HWND tray = WinesOwnTray();
    const bool iconLeft = tray && IsWindowVisible(tray);
    returned = true;
    watch.join();

    EXPECT_TRUE(shown);
    // The margin: adding and taking away the icon are calls into the area's
    // own process, which under wine on a loaded machine took up to 2 s.
    EXPECT_LE(took, stay.count() + 3000);
    if (UnderWine()) {
        EXPECT_GE(took, stay.count() - 100);
        ASSERT_NE(tray, nullptr) << "no tray window of wine's own: a tray on the X display?";
        EXPECT_TRUE(iconSeen);
        EXPECT_FALSE(iconLeft);
    }
}

// What the notification area reports on the notice, as it reports it: a
// click opens the file and ends the notice; a balloon gone ends it; anything
// else leaves it for its whole stay. The file's name is Japanese, with a blank.
TEST_F(Win32NoticeAnswer, EndsOnTheAreasWordAndOpensTheFileOnAClick)
{
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("前回のログ")), 0);
    struct Case {
        const char* name;
        UINT message;  // to the notice's window; WM_QUIT to its thread
        WORD event;
        bool ends;
        bool opens;
    };
    const Case cases[] = {
        {"balloon clicked", kNoticeCallbackMessage, NIN_BALLOONUSERCLICK, true, true},
        {"icon clicked", kNoticeCallbackMessage, NIN_SELECT, true, true},
        {"balloon timed out or closed", kNoticeCallbackMessage, NIN_BALLOONTIMEOUT, true, false},
        {"balloon taken away", kNoticeCallbackMessage, NIN_BALLOONHIDE, true, false},
        {"balloon shown", kNoticeCallbackMessage, NIN_BALLOONSHOW, false, false},
        {"pointer over the icon", kNoticeCallbackMessage, WM_MOUSEMOVE, false, false},
        {"explorer started again", taskbarCreated, 0, true, false},
        {"the thread told to quit", WM_QUIT, 0, true, false},
    };
    const milliseconds stay(4000);
    const DWORD self = GetCurrentThreadId();
    std::vector<std::string> opened, notOpened;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        const std::string marker = At("前回のログ\\opened-" + std::to_string(row) + ".txt");
        const std::string log = At("前回のログ\\ログ " + std::to_string(row) + ".bat");
        WriteFile(log, "@echo opened> \"%~dp0opened-" + std::to_string(row) + ".txt\"\r\n");
        (c.opens ? opened : notOpened).push_back(marker);

        std::atomic<bool> posted = false;
        std::thread area([&] {
            const HWND window = WaitForNoticeWindow(self, stay);
            if (!window)
                return;
            if (c.message == WM_QUIT)
                posted = PostThreadMessageW(self, WM_QUIT, 7, 0);
            else
                posted = PostMessageW(window, c.message, 0,
                                      MAKELPARAM(c.event, horumina::platform::kNoticeIconId));
        });
        const ULONGLONG start = GetTickCount64();
        EXPECT_TRUE(ShowRunNotice(kTitle, kText, log, stay));
        const long long took = MillisecondsSince(start);
        area.join();
        ASSERT_TRUE(posted);
        if (c.ends)
            EXPECT_LT(took, stay.count() - 1000);
        else
            EXPECT_GE(took, stay.count() - 100);
        if (c.message == WM_QUIT) {
            MSG quit{};
            EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                << "the quit was swallowed";
            EXPECT_EQ(quit.wParam, 7u);
        }
    }

    const ULONGLONG deadline = GetTickCount64() + 30000;
    for (const std::string& marker : opened) {
        while (!Exists(marker) && GetTickCount64() < deadline)
            Sleep(50);
        EXPECT_TRUE(Exists(marker)) << marker;
    }
    Sleep(1000);  // an open that should not have come has had its time too
    for (const std::string& marker : notOpened)
        EXPECT_FALSE(Exists(marker)) << marker;
}

// A run with no notification area to speak to (Windows: a task that runs
// while nobody is signed in, on a desktop of its own): false at once, no wait.
// A window station of its own has no shell, on Windows as under wine. Under
// wine, every thread started after it would land on its desktop, so CTest
// runs it alone (win32_notice_without_area).
TEST(Win32Notice, WithoutANotificationAreaFailsAtOnce)
{
    if (!std::getenv("HORUMINA_NOTICE_ALONE"))
        GTEST_SKIP() << "needs a process of its own (CTest: win32_notice_without_area)";
    bool shown = true;
    bool noArea = false;
    long long took = 0;
    std::thread elsewhere([&] {
        const HWINSTA station = CreateWindowStationW(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
        if (!station)
            return;
        const HWINSTA ours = GetProcessWindowStation();
        SetProcessWindowStation(station);
        const HDESK desktop = CreateDesktopW(L"horumina-notice", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (desktop && SetThreadDesktop(desktop)) {
            // Windows can be made there: what fails is the notification area.
            const HWND window =
                CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
            noArea = window && !FindWindowW(L"Shell_TrayWnd", nullptr);
            if (window)
                DestroyWindow(window);
            const ULONGLONG start = GetTickCount64();
            shown = ShowRunNotice(kTitle, kText, "", milliseconds(10000));
            took = MillisecondsSince(start);
        }
        SetProcessWindowStation(ours);
        if (desktop)
            CloseDesktop(desktop);
        CloseWindowStation(station);
    });
    elsewhere.join();
    ASSERT_TRUE(noArea) << "could not make a desktop without a notification area";
    EXPECT_FALSE(shown);
    EXPECT_LT(took, 1000);
}
