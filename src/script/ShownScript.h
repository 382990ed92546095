#pragma once
// The batch file the window shows: the folder and name that (1) holds, the
// opened file's own spelling while (1) still names it, and the script text
// as it was last saved or opened. 作成, 確認, 予約 and the question before
// the window drops its entries all ask this one value.

#include "errors/Errors.h"

#include <string>
#include <string_view>

namespace horumina {

class ShownScript {
public:
    // A file was opened: the folder and name that (1) now shows, the
    // extension as the file's name spells it, and the text it holds (UTF-8).
    void Opened(std::string folder, std::string name, std::string extension, std::string scriptText);

    // 作成 saved this text.
    void Saved(std::string scriptText);

    // The file that 作成, 確認 and 予約 reach for the folder and name (1)
    // holds (UTF-16, as the window has them): the opened file itself while
    // (1) still names it ("PLAN.BAT", never a "PLAN.bat" beside it that the
    // user neither opened nor named), else "<name>.bat". The parts are
    // checked first (CheckScriptPathParts): `action` is what a refusal did
    // not do.
    std::string Path(std::u16string_view folder, std::u16string_view name, RefusedAction action) const;

    // Entries that neither 作成 saved nor a file held: asked about before
    // anything replaces or drops them. An empty script loses nothing.
    bool HasUnsavedEntries(std::string_view scriptText) const;

private:
    std::string savedText_;
    std::string openedFolder_, openedName_, openedExtension_;
};

}  // namespace horumina
