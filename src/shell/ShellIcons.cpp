#include "shell/ShellIcons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QStyle>

namespace horumina::shell {

namespace {

QIcon themed(const QString& themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(themeName, QApplication::style()->standardIcon(fallback));
}

QIcon provided(QAbstractFileIconProvider::IconType type, QStyle::StandardPixmap fallback)
{
    static const QFileIconProvider provider;
    QIcon icon = provider.icon(type);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

}  // namespace

QIcon IconFor(FolderKind kind, bool open)
{
    switch (kind) {
    case FolderKind::Desktop: return provided(QAbstractFileIconProvider::Desktop, QStyle::SP_DesktopIcon);
    case FolderKind::MyComputer:
        return provided(QAbstractFileIconProvider::Computer, QStyle::SP_ComputerIcon);
    case FolderKind::Drive: return provided(QAbstractFileIconProvider::Drive, QStyle::SP_DriveHDIcon);
    case FolderKind::Home: return themed(QStringLiteral("user-home"), QStyle::SP_DirHomeIcon);
    case FolderKind::Favorites: return themed(QStringLiteral("user-bookmarks"), QStyle::SP_DirLinkIcon);
    case FolderKind::Place:
    case FolderKind::Folder: break;
    }
    if (open)
        return themed(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon);
    return provided(QAbstractFileIconProvider::Folder, QStyle::SP_DirClosedIcon);
}

}  // namespace horumina::shell
