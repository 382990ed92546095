// A run's notice: a balloon from a notification-area icon of its own, shown
// by a process that has no window and no message loop of its own, and gone
// with every trace before the call returns.

#include "Notice.h"
#include "OsPath.h"
#include "platform/Launch.h"
#include "platform/Notice.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace horumina::platform {

std::wstring FitNoticeField(std::wstring_view text, std::size_t capacity)
{
    if (capacity == 0)
        return {};
    const std::size_t room = capacity - 1;
    if (text.size() <= room)
        return std::wstring(text);
    if (room == 0)
        return {};
    std::size_t keep = room - 1;  // and the "…"
    // Half a pair would reach the shell as a lone surrogate: a box or a "?".
    if (keep > 0 && IS_HIGH_SURROGATE(text[keep - 1]))
        --keep;
    // "…" alone on a line, or after a blank, reads as a text of its own.
    while (keep > 0 && std::wstring_view(L" \t\r\n\u3000").find(text[keep - 1]) != std::wstring_view::npos)
        --keep;
    return std::wstring(text.substr(0, keep)) + L'\u2026';
}

namespace {

struct NoticeState {
    UINT taskbarCreated = 0;
    bool version4 = false;
    bool ended = false;
    bool clicked = false;
};

LRESULT CALLBACK noticeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<NoticeState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);

    if (message == kNoticeCallbackMessage) {
        // Version 4 sends the event in the low word with the icon's id above
        // it; the older versions send the event alone: the low word is the
        // event either way.
        switch (LOWORD(lParam)) {
        case NIN_BALLOONUSERCLICK:
            state->clicked = true;
            state->ended = true;
            break;
        case NIN_BALLOONTIMEOUT:  // timed out, or closed with its ×
        case NIN_BALLOONHIDE:     // taken away by the system
            state->ended = true;
            break;
        // A click on the icon itself, while it stands for the notice.
        case NIN_SELECT:
        case NIN_KEYSELECT:
            if (state->version4) {
                state->clicked = true;
                state->ended = true;
            }
            break;
        case WM_LBUTTONUP:
            if (!state->version4) {
                state->clicked = true;
                state->ended = true;
            }
            break;
        default: break;
        }
        return 0;
    }
    // Explorer started again: the notification area it had, and our icon in
    // it, are gone.
    if (state->taskbarCreated && message == state->taskbarCreated) {
        state->ended = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

BOOL CALLBACK takeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    auto* first = reinterpret_cast<std::wstring*>(found);
    // A numbered resource is kept as "#1", which names it to LoadImage too.
    *first = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
    return FALSE;
}

// The program's own icon (its file's first icon, as Explorer shows the file),
// at the size of the notification area; IDI_WARNING where it has none.
class TrayIcon {
public:
    explicit TrayIcon(HINSTANCE instance)
    {
        std::wstring first;
        EnumResourceNamesW(instance, RT_GROUP_ICON, takeFirstName, reinterpret_cast<LONG_PTR>(&first));
        if (!first.empty())
            own_ = static_cast<HICON>(LoadImageW(instance, first.c_str(), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR));
    }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon()
    {
        if (own_)
            DestroyIcon(own_);
    }
    HICON get() const { return own_ ? own_ : LoadIconW(nullptr, IDI_WARNING); }

private:
    HICON own_ = nullptr;
};

template <std::size_t N>
void fill(wchar_t (&field)[N], const std::string& utf8)
{
    const std::wstring fitted = FitNoticeField(Widen(utf8), N);
    std::copy(fitted.begin(), fitted.end(), field);
    field[fitted.size()] = L'\0';
}

// Opens what the click asked for. The shell may hand the file to a handler
// that needs COM on this thread; a run has not started it.
void openClicked(const std::string& target)
{
    if (target.empty())
        return;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The user clicked: whatever opens may come to the front.
    AllowSetForegroundWindow(ASFW_ANY);
    StartLaunch({Launch::Kind::OpenWithSystem, target});
    if (SUCCEEDED(com))
        CoUninitialize();
}

}  // namespace

bool ShowRunNotice(const std::string& title, const std::string& text, const std::string& openOnClick,
                   std::chrono::milliseconds stay)
{
    const ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(std::max<long long>(stay.count(), 0));
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = noticeWindowProc;
    type.hInstance = instance;
    type.lpszClassName = kNoticeWindowClass;
    // Another notice of this process may have it registered already.
    const bool registered = RegisterClassExW(&type) != 0;

    NoticeState state;
    state.taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    // Top-level, so that TaskbarCreated reaches it; never shown.
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kNoticeWindowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, instance, &state);
    if (!window) {
        if (registered)
            UnregisterClassW(kNoticeWindowClass, instance);
        return false;
    }

    const TrayIcon icon(instance);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kNoticeIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP | NIF_INFO;
    data.uCallbackMessage = kNoticeCallbackMessage;
    data.hIcon = icon.get();
    fill(data.szTip, title);
    fill(data.szInfoTitle, title);
    fill(data.szInfo, text);
    data.dwInfoFlags = NIIF_WARNING | NIIF_LARGE_ICON;
    // Windows since Vista takes the time from its own settings; older
    // notification areas (and wine's) read this one.
    data.uTimeout = static_cast<UINT>(std::clamp<long long>(stay.count(), 0, 30000));
    const bool shown = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;

    if (shown) {
        data.uVersion = NOTIFYICON_VERSION_4;
        state.version4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;

        bool quit = false;
        WPARAM quitCode = 0;
        while (!state.ended && !quit) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    quit = true;
                    quitCode = message.wParam;
                    break;
                }
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            const ULONGLONG now = GetTickCount64();
            if (state.ended || quit || now >= deadline)
                break;
            const ULONGLONG wait = std::min<ULONGLONG>(deadline - now, INFINITE - 1);
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait), QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE);
        }
        // Not ours to take: the thread's own loop, if it has one, ends too.
        if (quit)
            PostQuitMessage(static_cast<int>(quitCode));
        if (state.clicked)
            openClicked(openOnClick);
    }

    // Also after a failed add: one that timed out may have arrived all the
    // same, and would stay behind as an icon of no process.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = window;
    gone.uID = kNoticeIconId;
    Shell_NotifyIconW(NIM_DELETE, &gone);
    DestroyWindow(window);
    if (registered)
        UnregisterClassW(kNoticeWindowClass, instance);
    return shown;
}

}  // namespace horumina::platform
