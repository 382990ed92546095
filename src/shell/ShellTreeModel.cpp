#include "shell/ShellTreeModel.h"

#include "errors/Errors.h"
#include "shell/ShellErrorSink.h"
#include "shell/ShellIcons.h"
#include "shell/WindowText.h"

#include <QApplication>
#include <QPointer>

#include <unordered_map>
#include <unordered_set>

namespace horumina::shell {

struct ShellTreeModel::Node {
    ShellFolder folder;
    Node* parent = nullptr;
    int row = 0;
    bool listed = false;
    Hint hint = Hint::Unknown;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Listing a big folder takes a moment: the user sees the hourglass.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What makes two listings' folders the same folder.
std::string keyOf(const ShellFolder& folder)
{
    std::string key(1, static_cast<char>('0' + static_cast<int>(folder.kind)));
    key += folder.isVirtual() ? folder.displayName : folder.path;
    return key;
}

// Children listed under the same parent keep the namespace's order: the
// special entries first, then ordinary folders by name.
bool sortsBefore(const ShellFolder& a, const ShellFolder& b)
{
    const bool aPlain = a.kind == FolderKind::Folder;
    const bool bPlain = b.kind == FolderKind::Folder;
    if (aPlain != bPlain)
        return bPlain;
    return aPlain && NameLess(a.displayName, b.displayName);
}

}  // namespace

ShellTreeModel::ShellTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

ShellTreeModel::~ShellTreeModel() = default;

void ShellTreeModel::setShowIcons(bool show)
{
    if (showIcons_ == show)
        return;
    showIcons_ = show;
    if (top_)
        emit dataChanged(topIndex(), topIndex(), {Qt::DecorationRole});
    // Rows below repaint with the view; their data is asked afresh.
}

void ShellTreeModel::reset(const std::optional<ShellFolder>& top)
{
    beginResetModel();
    top_.reset();
    if (top) {
        top_ = std::make_unique<Node>();
        top_->folder = *top;
    }
    endResetModel();
}

QModelIndex ShellTreeModel::topIndex() const
{
    return top_ ? createIndex(0, 0, top_.get()) : QModelIndex();
}

ShellTreeModel::Node* ShellTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex ShellTreeModel::indexOf(const Node* node) const
{
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

const ShellFolder* ShellTreeModel::folder(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? &node->folder : nullptr;
}

bool ShellTreeModel::isListed(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node && node->listed;
}

void ShellTreeModel::renumber(Node* parent, std::size_t from)
{
    for (std::size_t i = from; i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
}

void ShellTreeModel::insertChildren(Node* parent, std::size_t row, std::vector<ShellFolder>& folders)
{
    if (folders.empty())
        return;
    beginInsertRows(indexOf(parent), static_cast<int>(row), static_cast<int>(row + folders.size() - 1));
    std::vector<std::unique_ptr<Node>> made;
    made.reserve(folders.size());
    for (ShellFolder& folder : folders) {
        auto node = std::make_unique<Node>();
        node->folder = std::move(folder);
        node->parent = parent;
        made.push_back(std::move(node));
    }
    parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(row),
                            std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    renumber(parent, row);
    endInsertRows();
}

void ShellTreeModel::list(const QModelIndex& index)
{
    Node* node = nodeOf(index);
    if (!node || node->listed)
        return;
    WaitCursor wait;
    std::vector<ShellFolder> children = ListChildren(node->folder, includeHidden_);
    node->listed = true;
    insertChildren(node, 0, children);
    // The expand button now follows what was found.
    emit dataChanged(index, index);
}

void ShellTreeModel::relist(const QModelIndex& index)
{
    Node* node = nodeOf(index);
    if (!node)
        return;
    if (!node->listed) {
        node->hint = Hint::Unknown;
        emit dataChanged(index, index);
        return;
    }
    WaitCursor wait;
    std::vector<ShellFolder> fresh = ListChildren(node->folder, includeHidden_);
    const bool hadChildren = !node->children.empty();

    std::unordered_set<std::string> freshKeys;
    for (const ShellFolder& folder : fresh)
        freshKeys.insert(keyOf(folder));

    // Gone folders leave, in runs, from the back so that rows stay valid.
    auto& children = node->children;
    for (std::size_t end = children.size(); end > 0;) {
        if (freshKeys.count(keyOf(children[end - 1]->folder))) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && !freshKeys.count(keyOf(children[begin - 1]->folder)))
            --begin;
        beginRemoveRows(index, static_cast<int>(begin), static_cast<int>(end - 1));
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(begin),
                       children.begin() + static_cast<std::ptrdiff_t>(end));
        renumber(node, begin);
        endRemoveRows();
        end = begin;
    }

    std::unordered_map<std::string, Node*> kept;
    for (const auto& child : children)
        kept.emplace(keyOf(child->folder), child.get());

    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const std::string key = keyOf(fresh[i]);
        const auto found = kept.find(key);
        if (found == kept.end()) {
            std::vector<ShellFolder> run;
            std::size_t j = i;
            while (j < fresh.size() && !kept.count(keyOf(fresh[j])))
                run.push_back(std::move(fresh[j++]));
            insertChildren(node, i, run);
            i = j - 1;
            continue;
        }
        Node* child = found->second;
        if (child->row != static_cast<int>(i)) {
            // The system reordered what it lists (drives, places).
            const int from = child->row;
            beginMoveRows(index, from, from, index, static_cast<int>(i));
            auto moving = std::move(children[static_cast<std::size_t>(from)]);
            children.erase(children.begin() + from);
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), std::move(moving));
            renumber(node, i);
            endMoveRows();
        }
        if (child->folder.displayName != fresh[i].displayName) {
            child->folder.displayName = fresh[i].displayName;
            const QModelIndex at = indexOf(child);
            emit dataChanged(at, at);
        }
        if (!child->listed)
            child->hint = Hint::Unknown;  // asked again when the row shows
    }

    if (hadChildren != !children.empty())
        emit dataChanged(index, index);
}

void ShellTreeModel::unlist(const QModelIndex& index)
{
    Node* node = nodeOf(index);
    if (!node || !node->listed)
        return;
    if (!node->children.empty()) {
        beginRemoveRows(index, 0, static_cast<int>(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    node->listed = false;
    node->hint = Hint::Unknown;
    emit dataChanged(index, index);
}

void ShellTreeModel::decide(const QModelIndex& index)
{
    Node* node = nodeOf(index);
    if (!node || node->listed || node->hint != Hint::Unknown)
        return;
    node->hint = HasChildren(node->folder, includeHidden_) ? Hint::Yes : Hint::No;
    emit dataChanged(index, index);
}

QModelIndex ShellTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && top_ ? topIndex() : QModelIndex();
    const Node* node = nodeOf(parent);
    if (static_cast<std::size_t>(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex ShellTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int ShellTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return top_ ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int ShellTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return top_ != nullptr;
    const Node* node = nodeOf(parent);
    if (node->listed)
        return !node->children.empty();
    // Not asked yet: the button shows until the row is drawn and `decide`
    // answers. The view asks this for every row it lays out, drawn or not.
    return node->hint != Hint::No;
}

bool ShellTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    return node && !node->listed;
}

void ShellTreeModel::fetchMore(const QModelIndex& parent)
{
    list(parent);
}

QVariant ShellTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return ShownText(node->folder.displayName);
    case Qt::DecorationRole: {
        if (!showIcons_)
            return {};
        QIcon& icon = icons_[static_cast<std::size_t>(node->folder.kind)];
        if (icon.isNull())
            icon = IconFor(node->folder.kind);
        return icon;
    }
    case KindRole: return static_cast<int>(node->folder.kind);
    default: return {};
    }
}

Qt::ItemFlags ShellTreeModel::flags(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->parent && CanRename(node->folder))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ShellTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Node* node = nodeOf(index);
    if (!node || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    // An edit that changes nothing renames nothing: the name shown may not be
    // the name on disk (U+FFFD for each byte of another encoding).
    if (text == ShownText(node->folder.displayName))
        return true;
    try {
        const std::string newName = Utf8(text);
        // Those stand-ins would reach the disk for good.
        if (!IsText(node->folder.displayName) && text.contains(QChar::ReplacementCharacter))
            throw ERenameError(newName);
        node->folder = Rename(node->folder, newName);
    } catch (...) {
        // The editor is still closing; the box shows once it has.
        QMetaObject::invokeMethod(
            this, [error = std::current_exception()] { DeliverError(error); }, Qt::QueuedConnection);
        return false;
    }
    // Everything listed below the folder lives under its new path now.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (const auto& child : n->children) {
            if (child->folder.kind == FolderKind::Folder)
                child->folder.path = ChildPath(n->folder.path, child->folder.displayName);
            stack.push_back(child.get());
        }
    }
    emit dataChanged(index, index);
    placeAmongSiblings(node);
    emit folderRenamed(indexOf(node));
    return true;
}

void ShellTreeModel::placeAmongSiblings(Node* node)
{
    Node* parent = node->parent;
    if (!parent)
        return;
    auto& siblings = parent->children;
    const int from = node->row;
    // Where it goes among the others, counted without it.
    int to = 0;
    for (const auto& sibling : siblings)
        if (sibling.get() != node && sortsBefore(sibling->folder, node->folder))
            ++to;
    if (to == from)
        return;
    const QModelIndex parentIndex = indexOf(parent);
    beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
    auto moving = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moving));
    renumber(parent, static_cast<std::size_t>(std::min(from, to)));
    endMoveRows();
}

}  // namespace horumina::shell
