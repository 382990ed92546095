#pragma once
// The system's own shell dialogs, for the windows that show them. Plain C++;
// the platform layer shows them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace horumina::shell {

// What the system's open-file dialog answered: no dialog of the system's own
// here (the caller shows the toolkit's), cancelled, or the full path chosen.
struct OpenFileChoice {
    bool available = false;
    std::optional<std::string> path;
};

// Opens the system's open-file dialog modally over `ownerWindow` (a native
// window handle), titled `title` ("": the system's own caption). It starts
// in the folder of `initialName` (a full path), with that name; without one
// it starts in `initialFolder`. `types` are (name, patterns)
// pairs, patterns joined by ";", the first chosen; none lists every file.
OpenFileChoice ShowSystemOpenFileDialog(void* ownerWindow, const std::string& initialName,
                                        const std::string& initialFolder,
                                        const std::vector<std::pair<std::string, std::string>>& types,
                                        bool mustExist, const std::string& title = {});

}  // namespace horumina::shell
