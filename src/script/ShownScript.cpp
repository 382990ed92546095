/*
 * Keeps the opened file's folder, name and extension and the last saved or opened text, so that
 * Path can reuse the opened file's spelling and HasUnsavedEntries can compare against that text.
 */
#include "script/ShownScript.h"

#include "platform/Utf8.h"
#include "script/PathCharacters.h"
#include "script/ScriptFile.h"

namespace horumina {

void ShownScript::Opened(std::string folder, std::string name, std::string extension, std::string scriptText)
{
    openedFolder_ = std::move(folder);
    openedName_ = std::move(name);
    openedExtension_ = std::move(extension);
    savedText_ = std::move(scriptText);
}

void ShownScript::Saved(std::string scriptText)
{
    savedText_ = std::move(scriptText);
}

std::string ShownScript::Path(std::u16string_view folder16, std::u16string_view name16,
                              RefusedAction action) const
{
    CheckScriptPathParts(folder16, name16, action);
    const std::string folder = platform::Utf16ToUtf8(folder16);
    const std::string name = platform::Utf16ToUtf8(name16);
    // The opened extension is kept only while folder and name match byte for byte as UTF-8; before
    // any Opened it is empty, so the path ends in ".bat".
    if (!openedExtension_.empty() && folder == openedFolder_ && name == openedName_)
        return ComposeScriptPath(folder, name, openedExtension_);
    return ComposeScriptPath(folder, name);
}

bool ShownScript::HasUnsavedEntries(std::string_view scriptText) const
{
    // An empty text counts as nothing to lose, even when the saved text held entries.
    return !scriptText.empty() && scriptText != savedText_;
}

}  // namespace horumina
