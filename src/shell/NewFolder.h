#pragma once
// フォルダ作成: a new folder inside the destination folder.

#include <string>
#include <string_view>

namespace horumina {

inline constexpr std::string_view kFolderCreatedSuffix = "が作成されました";

// Destination folder, "\", new name: nothing merged, trimmed or checked.
std::string ComposeNewFolderPath(std::string_view destinationFolder, std::string_view newFolderName);

// Creates the one folder level at `path` (its parent must exist). Raises
// EInOutError with the system's code (183 when it exists already, 3 when the
// parent is missing, 5 when refused, 123 for a bad name); EAmbiguousPathError
// where the path names two existing entries.
void CreateNewFolder(const std::string& path);

std::string FolderCreatedMessage(std::string_view newFolderPath);

}  // namespace horumina
