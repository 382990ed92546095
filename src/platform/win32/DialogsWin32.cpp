// The system's own open-file dialog (the one Explorer's programs share).

#include "OsPath.h"
#include "platform/Platform.h"

#include <shobjidl.h>

#include <windows.h>
#include <vector>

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
    // Unless asked, the chosen name need not exist (a file may be picked
    // before it is made); the process's working folder stays where it was.
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if (!request.mustExist)
        options &= ~FOS_FILEMUSTEXIST;
    dialog.p->SetOptions(options);

    if (!request.initialName.empty()) {
        dialog.p->SetFileName(osPath(request.initialName).c_str());
    } else if (!request.initialFolder.empty()) {
        Held<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(osPath(request.initialFolder).c_str(), nullptr,
                                                  IID_IShellItem, reinterpret_cast<void**>(&folder.p))))
            dialog.p->SetFolder(folder.p);
    }
    std::vector<std::wstring> texts;
    for (const FileType& type : request.types) {
        texts.push_back(Widen(type.name));
        texts.push_back(Widen(type.pattern));
    }
    std::vector<COMDLG_FILTERSPEC> types;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        types.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (!types.empty())
        dialog.p->SetFileTypes(static_cast<UINT>(types.size()), types.data());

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
