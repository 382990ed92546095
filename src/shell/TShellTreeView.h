#pragma once
// A folder tree over the shell namespace: rooted at a special folder or a
// path, it lists folders lazily, reports the selected folder's path, and can
// watch the selected folder for changes.

#include "shell/FolderWatch.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>
#include <optional>
#include <string>

class TShellTreeView : public QTreeView, private horumina::shell::WatchedTree {
    Q_OBJECT
public:
    enum TShellObjectType { otFolders = 1, otHidden = 2 };
    Q_DECLARE_FLAGS(TShellObjectTypes, TShellObjectType)

    // Empty until the first SetRoot: connect to Change before it, since the
    // first filling reports its selection like any other.
    explicit TShellTreeView(QWidget* parent = nullptr);
    ~TShellTreeView() override;

    // The root string: a special-folder name ("rfDesktop", "rfMyComputer",
    // "rfFavorites", "rfAppData"; letter case free) or a folder path.
    QString Root() const;
    // Does nothing when the tree is filled and `root` equals the root string
    // ignoring ASCII case. Else rebuilds the tree at the new root with the top
    // node listed, expanded and selected. When the root names no folder, the
    // previous root is rebuilt the same way and EShellPathError is thrown with
    // the requested string (a final ":" gets "\" appended first).
    void SetRoot(const QString& root);
    // SetRoot for a window that is being made, which must come up whatever
    // folders are missing: when `root` names no folder, the tree starts at
    // the first of StartFallbackRoots that exists. Only when none does, it
    // stays empty and the error for `root` goes to the error sink once the
    // event loop runs. Throws nothing.
    void SetStartRoot(const QString& root);

    // Folders are always listed and files never; otHidden adds hidden
    // folders. Takes effect for what is listed after the call.
    void SetObjectTypes(TShellObjectTypes types);
    void SetShowRoot(bool show);        // expand button and lines for the top node
    void SetUseShellImages(bool use);   // folder icons; an open folder when selected
    void SetAutoRefresh(bool on);       // watch the selected folder
    void SetRightClickSelect(bool on);  // the menu acts on the right-clicked folder
    // What the menu's 開く does with a folder: OpenInFileManager unless a
    // test gives the tree its own.
    void SetFolderOpener(std::function<void(const horumina::shell::ShellFolder&)> open);

    // The selected folder's path: a drive root with its final separator, a
    // virtual folder's display name, the desktop directory for the Desktop.
    // Empty when nothing is selected. A path that is no text is never handed
    // out (EUnreadableNameError).
    QString Path() const;
    bool HasSelection() const;
    // Throws EShellPathError when `path` names no existing folder. Changes
    // nothing in the tree.
    void ResolveFolder(const QString& path);
    // Reads the selected folder again (nothing when none is selected).
    // Expanded folders stay expanded, the selection and the scroll position
    // stay. A kept selection is not reported again; only when the selected
    // folder is gone does the selection move up to the nearest folder that is
    // still there, and that is reported.
    void RefreshSelectedNode();
    // While Change reports that the selection moved up because the selected
    // folder vanished: the path that folder had. Empty at any other time.
    QString VanishedPath() const { return vanishedPath_; }

    horumina::shell::ShellTreeModel* ShellModel() const { return model_; }
    // The folder the watch follows ("" when none); for tests and diagnosis.
    QString WatchedFolder() const;

signals:
    // After every change of the selected folder, including the top node's
    // selection when the tree is filled, and when the selected folder is
    // renamed in place (its path changed).
    void Change(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    QModelIndex selectedIndex() const;
    void fill(const std::optional<horumina::shell::ShellFolder>& folder);
    void selectNode(const QModelIndex& index);
    void onSelectionChanged();
    // A folder whose path is no text (a Linux name in another encoding) is
    // not selected: its path could reach no field, no watch and no file.
    void refuseSelection(const std::string& path);
    void refreshBelow(const QModelIndex& index);
    // The nearest folder at or above `index` that is still there.
    QModelIndex existingAtOrAbove(QModelIndex index) const;
    // Listed and expanded, or leading to the selection: what a refresh reads
    // again below the folder it refreshes. Any other listed node forgets its
    // subfolders, to be read afresh when next expanded.
    bool staysListed(const QModelIndex& index) const override;
    QModelIndex settleSelection() override;
    void keepingView(const std::function<void()>& apply) override;
    // Moves the selection from a vanished folder up to `target`.
    void selectInsteadOfVanished(const QModelIndex& target);
    void watchSelected();
    void showMenuFor(const QModelIndex& index, const QPoint& globalPos);

    horumina::shell::ShellTreeModel* model_;
    std::string rootString_;
    bool filled_ = false;
    TShellObjectTypes objectTypes_ = otFolders;
    bool rightClickSelect_ = false;
    std::function<void(const horumina::shell::ShellFolder&)> openFolder_ = horumina::shell::OpenInFileManager;
    QPersistentModelIndex lastSelected_;
    QString vanishedPath_;
    horumina::shell::FolderWatch watch_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TShellTreeView::TShellObjectTypes)
