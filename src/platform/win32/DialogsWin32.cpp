// The system's own open-file dialog (the one Explorer's programs share).

#include "OsPath.h"
#include "platform/Dialogs.h"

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

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder above a path's last part; a drive's root keeps its separator
// ("C:\x.bat": "C:\"); "" where there is no folder part.
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L'\\');
    if (separator == std::wstring::npos)
        return {};
    std::wstring folder = path.substr(0, separator);
    if (folder.size() == 2 && folder[1] == L':')
        folder += L'\\';
    return folder;
}

// Where the dialog starts for a last full name: in that file's folder with
// the name alone in the name box, as the classic dialog does with a full
// path. Where the folder is gone, the whole name stays in the box (confirming
// gives it back unchanged) and the dialog starts in the nearest folder above
// it that still exists.
struct Start {
    std::wstring folder;  // "": the system's choice
    std::wstring name;
};

Start startFor(const std::wstring& fullName)
{
    const std::wstring folder = folderOf(fullName);
    if (!folder.empty() && isFolder(folder) && folder.size() < fullName.size()) {
        const std::size_t nameStart = folder.back() == L'\\' ? folder.size() : folder.size() + 1;
        return {folder, fullName.substr(nameStart)};
    }
    for (std::wstring above = folderOf(folder); !above.empty(); above = folderOf(above)) {
        if (isFolder(above))
            return {above, fullName};
        if (above.back() == L'\\')
            break;  // a drive's root that is not there
    }
    return {{}, fullName};
}

void startIn(IFileOpenDialog* dialog, const std::wstring& folder)
{
    Held<IShellItem> item;
    if (!folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                                                                 reinterpret_cast<void**>(&item.p))))
        dialog->SetFolder(item.p);
}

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

    if (!request.title.empty())
        dialog.p->SetTitle(Widen(request.title).c_str());
    if (!request.initialName.empty()) {
        const Start start = startFor(osPath(request.initialName));
        startIn(dialog.p, start.folder);
        dialog.p->SetFileName(start.name.c_str());
    } else {
        startIn(dialog.p, osPath(request.initialFolder));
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
