#pragma once
// The watch on a folder tree's selected folder. What another program changes
// there is read on a thread of the watch's own and applied to the tree's
// model once read, so that the window answers while a big folder is read.

#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QModelIndex>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace horumina::shell {

// What the watch asks of the tree it serves.
class WatchedTree {
public:
    // Moves the selection off a folder that is gone to the nearest folder
    // above it that is still there; answers the selected node (invalid when
    // nothing is selected).
    virtual QModelIndex settleSelection() = 0;
    // Whether a listed node below a refreshed one is read again (true) or
    // forgotten, to be read afresh when next expanded (false).
    virtual bool staysListed(const QModelIndex& index) const = 0;
    // Runs `apply`, which changes the model, keeping what the view shows.
    virtual void keepingView(const std::function<void()>& apply) = 0;

protected:
    ~WatchedTree() = default;
};

class FolderWatch : public QObject {
    Q_OBJECT
public:
    FolderWatch(ShellTreeModel& model, WatchedTree& tree, QObject* parent = nullptr);
    ~FolderWatch() override;

    // Off, the watch follows no folder.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Follows `folder` from now on (none for null, a virtual folder or a
    // path that is no text, which no watch could name): what changes in it,
    // and its own rename or deletion.
    void follow(const ShellFolder* folder);
    // The folder followed ("" when none).
    QString folder() const { return folder_; }

private:
    void changed(const QString& path);
    void refresh();
    void finish();
    void collect(const QModelIndex& index);

    ShellTreeModel& model_;
    WatchedTree& tree_;
    bool enabled_ = false;
    QString folder_;
    std::optional<ShellFolder> followed_;
    QString above_;  // the folder above it, watched for a rename
    QFileSystemWatcher watcher_;
    QTimer burst_;
    QElapsedTimer firstUnhandledChange_;
    std::thread reader_;
    std::vector<std::unique_ptr<ShellTreeModel::Relisting>> relistings_;
    bool again_ = false;
};

}  // namespace horumina::shell
