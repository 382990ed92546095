#include "shell/ShellIcons.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStyle>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace horumina::shell {

namespace {

// The theme's icon when it has one, else the style's. (QIcon::fromTheme with
// a fallback wants the fallback made first: the style reads its own picture
// at every size even when the theme's is the one shown.)
QIcon themed(const QString& themeName, QStyle::StandardPixmap fallback)
{
    if (QGuiApplication::desktopSettingsAware()) {
        QIcon icon = QIcon::fromTheme(themeName);
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return QApplication::style()->standardIcon(fallback);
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

#if !defined(Q_OS_WIN)
namespace fs = std::filesystem;

// Every name that the style, the file icon provider and themed() above ask
// the icon theme for, for the kinds of folder shown: the style's second
// choices ("desktop", "hdd_unmount", "system") and the shorter names the
// lookup falls back to ("user-home", then "user") included. The icon test
// holds a theme of one icon for each, and for names it might have missed.
constexpr std::string_view kThemeNames[] = {
    "computer",       "system",      "user-desktop",         "desktop",         "user-home",
    "user-bookmarks", "user",        "drive-harddisk",       "hdd_unmount",     "drive",
    "folder",         "folder-open", "emblem-symbolic-link", "emblem-symbolic", "emblem",
};

bool isOneOfTheNames(std::string_view file)
{
    for (std::string_view name : kThemeNames)
        if (file.size() > name.size() && file.compare(0, name.size(), name) == 0 && file[name.size()] == '.')
            return true;
    return false;
}

// Whether `folder` may hold a picture under one of the names, at any depth
// (links followed, a bounded depth against loops). A folder that cannot be
// read might hold one.
bool mayHoldOne(const QString& folder)
{
    if (folder.startsWith(u':')) {
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            if (isOneOfTheNames(it.fileName().toStdString()))
                return true;
        }
        return false;
    }
    std::error_code error;
    const fs::path root(folder.toStdString());
    if (!fs::is_directory(root, error))
        return false;
    fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (isOneOfTheNames(it->path().filename().native()))
            return true;
        if (it.depth() >= 6)
            it.disable_recursion_pending();
    }
    return static_cast<bool>(error);
}

// The themes a lookup in `theme` goes through: itself, those it inherits
// from (its index.theme's Inherits line), and hicolor, where every lookup ends.
void addThemeChain(const QString& theme, const QStringList& searchPaths, QStringList& chain)
{
    if (theme.isEmpty() || chain.contains(theme))
        return;
    chain << theme;
    for (const QString& path : searchPaths) {
        QFile index(path + u'/' + theme + QStringLiteral("/index.theme"));
        if (!index.open(QIODevice::ReadOnly))
            continue;
        // hicolor's index.theme runs to thousands of lines: look for the one
        // line wanted instead of reading each.
        const QByteArray text = '\n' + index.readAll();
        const qsizetype at = text.indexOf("\nInherits=");
        if (at >= 0) {
            const qsizetype begin = at + 10;
            const qsizetype end = text.indexOf('\n', begin);
            const QString parents = QString::fromUtf8(text.mid(begin, end < 0 ? -1 : end - begin));
            for (const QString& parent : parents.split(u',', Qt::SkipEmptyParts))
                addThemeChain(parent.trimmed(), searchPaths, chain);
        }
        break;  // the first index.theme found is the theme's
    }
}

// Whether no file in the theme chain of `theme`, nor any loose picture in the
// fallback folders, carries one of the names.
bool noPictureCarriesTheNames(const QString& theme, const QStringList& searchPaths,
                              const QStringList& fallbackPaths)
{
    QStringList chain;
    addThemeChain(theme, searchPaths, chain);
    addThemeChain(QStringLiteral("hicolor"), searchPaths, chain);
    for (const QString& path : searchPaths)
        for (const QString& member : chain)
            if (mayHoldOne(path + u'/' + member))
                return false;
    // Loose pictures in the fallback folders, not searched any deeper.
    for (const QString& path : fallbackPaths) {
        const QFileInfo folder(path);
        if (folder.isDir() && !folder.isReadable())
            return false;
        for (const QString& name : QDir(path).entryList(QDir::Files))
            if (isOneOfTheNames(name.toStdString()))
                return false;
    }
    return true;
}

// Whether no icon theme in force can give any of the names. Then every icon
// here is the style's own picture, and the theme lookup, which with no
// desktop theme means reading and searching the whole hicolor theme (some
// 40 M instructions and thousands of file checks at start), can be skipped.
// Decided only where no desktop theme is set (a desktop's theme holds them),
// and once for each setting of the themes.
bool themeHoldsNoneOfTheNames()
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme != QIcon::fallbackThemeName())
        return false;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
    const QString key = theme + u'\n' + searchPaths.join(u'\n') + u'\n' + fallbackPaths.join(u'\n');
    static QString decidedFor;
    static bool none = false;
    if (key != decidedFor) {
        none = noPictureCarriesTheNames(theme, searchPaths, fallbackPaths);
        decidedFor = key;
    }
    return none;
}

// Leaves the icon theme out of the style's choice while it lives.
class ThemeLeftOut {
public:
    ThemeLeftOut() { QGuiApplication::setDesktopSettingsAware(false); }
    ~ThemeLeftOut() { QGuiApplication::setDesktopSettingsAware(true); }
    ThemeLeftOut(const ThemeLeftOut&) = delete;
    ThemeLeftOut& operator=(const ThemeLeftOut&) = delete;
};
#endif

QIcon iconFor(FolderKind kind, bool open)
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

}  // namespace

QIcon IconFor(FolderKind kind, bool open)
{
#if !defined(Q_OS_WIN)
    if (QGuiApplication::desktopSettingsAware() && themeHoldsNoneOfTheNames()) {
        const ThemeLeftOut themeLeftOut;
        return iconFor(kind, open);
    }
#endif
    return iconFor(kind, open);
}

}  // namespace horumina::shell
