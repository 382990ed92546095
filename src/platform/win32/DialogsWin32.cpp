// The system's own open-file dialog (the one Explorer's programs share).

#include "OsPath.h"
#include "platform/Platform.h"

#include <shobjidl.h>
#include <windows.h>

namespace horumina::platform {

namespace {

// Releases a COM interface when the call ends, whichever way it ends.
template <typename Interface>
struct Held {
    Interface* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
};

}  // namespace

OpenFileAnswer ShowOpenFileDialog(const OpenFileRequest& request)
{
    // The toolkit has already made this an apartment thread; the call only
    // counts once more, and is undone below only when it succeeded.
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    struct Apartment {
        bool entered;
        ~Apartment()
        {
            if (entered)
                CoUninitialize();
        }
    } const leave{SUCCEEDED(apartment)};

    Held<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog.p))))
        return {};

    FILEOPENDIALOGOPTIONS options = 0;
    dialog.p->GetOptions(&options);
    // The chosen name need not exist (a file may be picked before it is
    // made); the process's working folder stays where it was.
    options = (options & ~FOS_FILEMUSTEXIST) | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    dialog.p->SetOptions(options);

    if (!request.initialName.empty())
        dialog.p->SetFileName(osPath(request.initialName).c_str());
    const std::wstring filterName = Widen(request.filterName);
    const std::wstring filterPattern = Widen(request.filterPattern);
    if (!filterPattern.empty()) {
        const COMDLG_FILTERSPEC types[] = {{filterName.c_str(), filterPattern.c_str()}};
        dialog.p->SetFileTypes(1, types);
    }

    const HRESULT shown = dialog.p->Show(static_cast<HWND>(request.ownerWindow));
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return {OpenFileAnswer::Kind::Cancelled, {}};
    if (FAILED(shown))
        return {};

    Held<IShellItem> item;
    if (FAILED(dialog.p->GetResult(&item.p)))
        return {OpenFileAnswer::Kind::Cancelled, {}};
    wchar_t* path = nullptr;
    if (FAILED(item.p->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return {OpenFileAnswer::Kind::Cancelled, {}};
    OpenFileAnswer answer{OpenFileAnswer::Kind::Chosen, Narrow(path)};
    CoTaskMemFree(path);
    return answer;
}

}  // namespace horumina::platform
