#include "shell/TShellTreeView.h"

#include "errors/Errors.h"
#include "shell/ShellErrorSink.h"
#include "shell/ShellIcons.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"
#include "shell/WindowText.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <exception>
#include <optional>
#include <utility>

using horumina::shell::FolderKind;
using horumina::shell::ShellFolder;
using horumina::shell::ShellTreeModel;

namespace {

// Draws a selected ordinary folder with the open-folder icon.
class OpenFolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected) || option->icon.isNull())
            return;
        const auto kind = static_cast<FolderKind>(index.data(ShellTreeModel::KindRole).toInt());
        if (kind != FolderKind::Folder && kind != FolderKind::Place)
            return;
        if (openIcon_.isNull())
            openIcon_ = horumina::shell::IconFor(kind, true);
        option->icon = openIcon_;
    }

private:
    mutable QIcon openIcon_;
};

bool isSameOrAncestor(const QModelIndex& ancestor, QModelIndex index)
{
    for (; index.isValid(); index = index.parent())
        if (index == ancestor)
            return true;
    return false;
}

}  // namespace

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeView(parent), model_(new ShellTreeModel(this)), watch_(*model_, *this)
{
    setModel(model_);
    setItemDelegate(new OpenFolderDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(19);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setAnimated(false);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TShellTreeView::onSelectionChanged);
    connect(this, &QTreeView::expanded, model_, &ShellTreeModel::list);
    connect(model_, &ShellTreeModel::folderRenamed, this, [this](const QModelIndex& renamed) {
        if (!isSameOrAncestor(renamed, lastSelected_))
            return;
        watchSelected();
        emit Change(this);
    });
}

TShellTreeView::~TShellTreeView() = default;

QString TShellTreeView::Root() const
{
    return QString::fromStdString(rootString_);
}

void TShellTreeView::SetRoot(const QString& root)
{
    const std::string requested = horumina::Utf8(root);
    if (filled_ && horumina::shell::SameRootString(requested, rootString_))
        return;
    const std::string previous = rootString_;
    rootString_ = horumina::shell::CompletedRootString(requested);

    std::optional<ShellFolder> folder;
    std::exception_ptr failure;
    try {
        folder = horumina::shell::ResolveRoot(rootString_);
    } catch (const horumina::EShellPathError&) {
        failure = std::current_exception();
    }
    if (failure) {
        rootString_ = previous;
        try {
            if (!previous.empty())
                folder = horumina::shell::ResolveRoot(previous);
        } catch (const horumina::EShellPathError&) {
            // The previous root is gone as well: the tree stays empty.
        }
    }
    fill(folder);
    if (failure)
        std::rethrow_exception(failure);
}

void TShellTreeView::SetStartRoot(const QString& root)
{
    std::exception_ptr failure;
    try {
        SetRoot(root);
        return;
    } catch (const horumina::EShellPathError&) {
        failure = std::current_exception();
    }
    for (const std::string& fallback : horumina::shell::StartFallbackRoots()) {
        try {
            SetRoot(QString::fromStdString(fallback));
            return;
        } catch (const horumina::EShellPathError&) {
            // Missing as well: the next one.
        }
    }
    QMetaObject::invokeMethod(
        this, [failure] { horumina::shell::DeliverError(failure); }, Qt::QueuedConnection);
}

void TShellTreeView::fill(const std::optional<ShellFolder>& folder)
{
    const bool hadSelection = lastSelected_.isValid();
    model_->setIncludeHidden(objectTypes_.testFlag(otHidden));
    model_->reset(folder);
    lastSelected_ = QPersistentModelIndex();
    filled_ = folder.has_value();
    if (!filled_) {
        watchSelected();
        if (hadSelection)
            emit Change(this);
        return;
    }
    const QModelIndex top = model_->topIndex();
    model_->list(top);
    expand(top);
    selectNode(top);
    scrollToTop();
}

void TShellTreeView::SetObjectTypes(TShellObjectTypes types)
{
    objectTypes_ = types;
    model_->setIncludeHidden(types.testFlag(otHidden));
}

void TShellTreeView::SetShowRoot(bool show)
{
    setRootIsDecorated(show);
}

void TShellTreeView::SetUseShellImages(bool use)
{
    model_->setShowIcons(use);
    viewport()->update();
}

void TShellTreeView::SetAutoRefresh(bool on)
{
    watch_.setEnabled(on);
    watchSelected();
}

void TShellTreeView::SetRightClickSelect(bool on)
{
    rightClickSelect_ = on;
}

void TShellTreeView::SetFolderOpener(std::function<void(const ShellFolder&)> open)
{
    openFolder_ = std::move(open);
}

QModelIndex TShellTreeView::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

QString TShellTreeView::Path() const
{
    const ShellFolder* folder = model_->folder(selectedIndex());
    return folder ? horumina::PathText(horumina::shell::SelectedPath(*folder)) : QString();
}

bool TShellTreeView::HasSelection() const
{
    return selectedIndex().isValid();
}

void TShellTreeView::ResolveFolder(const QString& path)
{
    horumina::shell::ResolveFolderPath(horumina::Utf8(path));
}

void TShellTreeView::selectNode(const QModelIndex& index)
{
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TShellTreeView::onSelectionChanged()
{
    const QModelIndex selected = selectedIndex();
    if (selected == lastSelected_)
        return;
    if (const ShellFolder* folder = model_->folder(selected);
        folder && !folder->isVirtual() && !horumina::IsText(folder->path)) {
        refuseSelection(folder->path);
        return;
    }
    lastSelected_ = selected;
    watchSelected();
    emit Change(this);
}

void TShellTreeView::refuseSelection(const std::string& path)
{
    // The selection goes back where it was; the current row stays, so that
    // the arrow keys move on past the refused folder. The error is shown once
    // the click or key that made the selection is over.
    if (lastSelected_.isValid())
        selectionModel()->select(lastSelected_, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    const std::string shown = horumina::ShownText(path).toStdString();
    QMetaObject::invokeMethod(
        this,
        [error = std::make_exception_ptr(horumina::EUnreadableNameError(shown))] {
            horumina::shell::DeliverError(error);
        },
        Qt::QueuedConnection);
}

QItemSelectionModel::SelectionFlags TShellTreeView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // A folder stays selected until another one is: no click deselects.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

void TShellTreeView::RefreshSelectedNode()
{
    if (!HasSelection())
        return;
    // A selected folder that is gone hands the selection to the nearest
    // folder above it that is still there.
    keepingView([this] { refreshBelow(settleSelection()); });
}

QModelIndex TShellTreeView::existingAtOrAbove(QModelIndex index) const
{
    while (index.parent().isValid() && !horumina::shell::FolderExists(*model_->folder(index)))
        index = index.parent();
    return index;
}

bool TShellTreeView::staysListed(const QModelIndex& index) const
{
    return model_->isListed(index) && (isExpanded(index) || isSameOrAncestor(index, lastSelected_));
}

QModelIndex TShellTreeView::settleSelection()
{
    const QModelIndex selected = selectedIndex();
    if (!selected.isValid())
        return selected;
    const QModelIndex target = existingAtOrAbove(selected);
    if (target != selected)
        selectInsteadOfVanished(target);
    return target;
}

void TShellTreeView::keepingView(const std::function<void()>& apply)
{
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    apply();
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void TShellTreeView::selectInsteadOfVanished(const QModelIndex& target)
{
    struct Reset {
        QString& path;
        ~Reset() { path.clear(); }
    } reset{vanishedPath_};
    vanishedPath_ = Path();
    selectNode(target);
}

void TShellTreeView::refreshBelow(const QModelIndex& index)
{
    model_->relist(index);
    for (int row = 0; row < model_->rowCount(index); ++row) {
        const QModelIndex child = model_->index(row, 0, index);
        if (staysListed(child))
            refreshBelow(child);
        else
            model_->unlist(child);  // read afresh when next expanded
    }
}

void TShellTreeView::watchSelected()
{
    watch_.follow(model_->folder(lastSelected_));
}

QString TShellTreeView::WatchedFolder() const
{
    return watch_.folder();
}

void TShellTreeView::paintEvent(QPaintEvent* event)
{
    // Only the rows about to be drawn learn whether they have subfolders.
    executeDelayedItemsLayout();
    const int bottom = viewport()->height();
    for (QModelIndex i = indexAt(QPoint(0, 0)); i.isValid(); i = indexBelow(i)) {
        if (visualRect(i).top() > bottom)
            break;
        model_->decide(i);
    }
    QTreeView::paintEvent(event);
}

void TShellTreeView::mousePressEvent(QMouseEvent* event)
{
    // A right click opens the menu and leaves the selection where it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TShellTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = event->reason() == QContextMenuEvent::Mouse && rightClickSelect_
                                  ? indexAt(event->pos())
                                  : selectedIndex();
    if (!index.isValid())
        return;
    showMenuFor(index, event->globalPos());
}

void TShellTreeView::showMenuFor(const QModelIndex& index, const QPoint& globalPos)
{
    const ShellFolder folder = *model_->folder(index);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ShellTreeMenu"));
    QAction* open = menu.addAction(QStringLiteral("開く"));
    open->setEnabled(!folder.isVirtual());
    QAction* rename = menu.addAction(QStringLiteral("名前の変更"));
    rename->setEnabled(model_->flags(index).testFlag(Qt::ItemIsEditable));
    const QPersistentModelIndex target(index);

    QAction* chosen = menu.exec(globalPos);
    if (chosen == open)
        openFolder_(folder);
    else if (chosen == rename && target.isValid())
        edit(target);
}
