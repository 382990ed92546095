#include "shell/ShellIcons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QStyle>

namespace horumina::shell {

namespace {

// The theme's icon when it has one, else the style's. (QIcon::fromTheme with
// a fallback wants the fallback made first: the style reads its own picture
// at every size even when the theme's is the one shown.)
QIcon themed(const QString& themeName, QStyle::StandardPixmap fallback)
{
    QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return QApplication::style()->standardIcon(fallback);
    return icon;
}

// A provider of its own each time: a provider keeps the first icon it gave
// for each kind, which would outlive a change of the icon theme.
QIcon provided(QAbstractFileIconProvider::IconType type, QStyle::StandardPixmap fallback)
{
    const QFileIconProvider provider;
    QIcon icon = provider.icon(type);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

// The style asks the theme for "computer" with a "system" icon as its
// fallback, and searches for "system" first; where the desktop's theme lacks
// that name the search went on through every folder of the hicolor theme
// (some 30 M instructions at start under GNOME) for an icon never shown.
// Where the theme has "computer", that icon is the style's answer too. With
// no desktop theme (only hicolor, which seldom has it) asking first would
// just search twice. On Windows the style prefers the system's own icons.
QIcon computerIcon()
{
#if !defined(Q_OS_WIN)
    const QString theme = QIcon::themeName();
    if (QGuiApplication::desktopSettingsAware() && !theme.isEmpty() && theme != QIcon::fallbackThemeName()) {
        QIcon icon = QIcon::fromTheme(QStringLiteral("computer"));
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
#endif
    return provided(QAbstractFileIconProvider::Computer, QStyle::SP_ComputerIcon);
}

}  // namespace

QIcon IconFor(FolderKind kind, bool open)
{
    switch (kind) {
    case FolderKind::Desktop: return provided(QAbstractFileIconProvider::Desktop, QStyle::SP_DesktopIcon);
    case FolderKind::MyComputer: return computerIcon();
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
