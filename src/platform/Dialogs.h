#pragma once
// The system's own dialog for opening a file, where it has one.

#include "platform/Client.h"

#include <optional>
#include <string>
#include <vector>

namespace horumina::platform {

// The system's own dialog for opening a file, where the system has one of its
// own; elsewhere the caller shows the toolkit's.
struct FileType {
    std::string name;     // as the dialog lists it
    std::string pattern;  // "*.bat", several joined by ";"
};
struct OpenFileRequest {
    void* ownerWindow = nullptr;  // the native window it is modal to (Windows: an HWND)
    std::string initialName;      // the file-name box starts with it (a full path or "")
    std::string initialFolder;    // where it starts when there is no initial name ("": the system's choice)
    std::vector<FileType> types;  // the types listed, the first chosen; none: every file
    bool mustExist = false;       // only an existing file may be chosen
    std::string title;            // its caption ("": the system's own)
};
struct OpenFileAnswer {
    enum class Kind {
        Unavailable,  // no dialog of the system's own here (POSIX)
        Cancelled,
        Chosen,  // `path`: the full path, in the system's own form
    } kind = Kind::Unavailable;
    std::string path;
};
// Windows: IFileOpenDialog, one file, file-system paths only, the working
// folder left alone. With a full initial name it starts in that file's folder
// with the name alone in its box (where the folder is gone: in the nearest
// folder above, the whole name in the box).
OpenFileAnswer ShowOpenFileDialog(const OpenFileRequest& request);

}  // namespace horumina::platform
