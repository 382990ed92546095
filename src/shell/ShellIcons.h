#pragma once
// The icons of the folder controls: the platform's where an icon theme
// exists, else Qt's standard ones, so that even a headless run shows some.

#include "shell/ShellNamespace.h"

#include <QIcon>

namespace horumina::shell {

// `open` asks for the open-folder look of a selected folder; folders with an
// icon of their own (the Desktop, drives, ...) keep it.
QIcon IconFor(FolderKind kind, bool open = false);

}  // namespace horumina::shell
