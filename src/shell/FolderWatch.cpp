#include "shell/FolderWatch.h"

#include "shell/WindowText.h"

#include <QDir>
#include <QFileInfo>

namespace horumina::shell {

FolderWatch::FolderWatch(ShellTreeModel& model, WatchedTree& tree, QObject* parent)
    : QObject(parent), model_(model), tree_(tree)
{
    // A burst of changes (a copy into the folder) gives one refresh once it
    // is over; a long one gives one every few tenths of a second meanwhile.
    burst_.setSingleShot(true);
    burst_.setInterval(50);
    connect(&burst_, &QTimer::timeout, this, [this] {
        if (enabled_)
            refresh();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::changed);
}

FolderWatch::~FolderWatch()
{
    // The reader touches only its own copies, but it reports back here.
    if (reader_.joinable())
        reader_.join();
}

void FolderWatch::setEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        follow(nullptr);
}

void FolderWatch::follow(const ShellFolder* folder)
{
    burst_.stop();
    const QStringList watched = watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    folder_.clear();
    followed_.reset();
    above_.clear();
    if (!enabled_ || !folder || folder->isVirtual() || !IsText(folder->path))
        return;
    folder_ = PathText(folder->path);
    followed_ = *folder;
    watcher_.addPath(folder_);
    // A folder's own watch sees a deletion but not a rename; the folder
    // above sees both.
    const QDir above = QFileInfo(folder_).dir();
    if (above != QDir(folder_) && watcher_.addPath(above.path()))
        above_ = above.path();
}

void FolderWatch::changed(const QString& path)
{
    // Above, only the followed folder's own going matters: the changes of
    // its neighbours would read it again for nothing.
    if (path == above_ && followed_ && FolderExists(*followed_))
        return;
    if (!burst_.isActive())
        firstUnhandledChange_.start();
    if (firstUnhandledChange_.elapsed() < 250)
        burst_.start();
}

void FolderWatch::refresh()
{
    if (reader_.joinable()) {
        again_ = true;  // once the read under way is applied
        return;
    }
    const QModelIndex target = tree_.settleSelection();
    if (!target.isValid())
        return;
    if (!model_.isListed(target)) {
        model_.relist(target);  // nothing to read: its button is asked again
        return;
    }
    collect(target);
    std::vector<ShellTreeModel::Relisting*> reads;
    for (const auto& relisting : relistings_)
        reads.push_back(relisting.get());
    reader_ = std::thread([this, reads = std::move(reads)] {
        for (ShellTreeModel::Relisting* relisting : reads)
            ShellTreeModel::readRelist(*relisting);
        QMetaObject::invokeMethod(this, &FolderWatch::finish, Qt::QueuedConnection);
    });
}

void FolderWatch::collect(const QModelIndex& index)
{
    if (std::unique_ptr<ShellTreeModel::Relisting> relisting = model_.beginRelist(index))
        relistings_.push_back(std::move(relisting));
    for (int row = 0; row < model_.rowCount(index); ++row) {
        const QModelIndex child = model_.index(row, 0, index);
        if (tree_.staysListed(child))
            collect(child);
    }
}

void FolderWatch::finish()
{
    reader_.join();
    const auto relistings = std::move(relistings_);
    relistings_.clear();
    bool applied = true;
    tree_.keepingView([&] {
        // A folder selected while the folders were read may be gone as well;
        // the selection leaves it before its node does.
        tree_.settleSelection();
        for (const auto& relisting : relistings) {
            // Folders above come first: a node gone with one of them needs nothing.
            if (!model_.endRelist(*relisting)) {
                applied = false;  // changed meanwhile: read it again
                continue;
            }
            const QModelIndex index = relisting->index;
            for (int row = 0; index.isValid() && row < model_.rowCount(index); ++row) {
                const QModelIndex child = model_.index(row, 0, index);
                if (!tree_.staysListed(child))
                    model_.unlist(child);  // read afresh when next expanded
            }
        }
    });
    if (again_ || !applied) {
        again_ = false;
        if (enabled_)
            refresh();
    }
}

}  // namespace horumina::shell
