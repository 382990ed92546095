#pragma once
// The system's own shell dialogs, for the windows that show them. Plain C++;
// the platform layer shows them.

#include <optional>
#include <string>
#include <string_view>

namespace horumina::shell {

// What the system's open-file dialog answered: no dialog of the system's own
// here (the caller shows the toolkit's), cancelled, or the full path chosen.
struct OpenFileChoice {
    bool available = false;
    std::optional<std::string> path;
};

// Opens the system's open-file dialog modally over `ownerWindow` (a native
// window handle), its file-name box starting with `initialName` (a full path
// or ""). With a `filterPattern` ("*.bat") only that type is listed, under
// `filterName`; without, every file.
OpenFileChoice ShowSystemOpenFileDialog(void* ownerWindow, std::string_view initialName,
                                        std::string_view filterName = {},
                                        std::string_view filterPattern = {});

}  // namespace horumina::shell
