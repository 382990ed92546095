#include "shell/ShellTreeModel.h"

#include "errors/Errors.h"
#include "shell/ShellErrorSink.h"
#include "shell/ShellIcons.h"
#include "shell/WindowText.h"

#include <QApplication>
#include <QPointer>

#include <cstdint>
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
    // Counts the changes to `children`: a relisting begun before one of
    // them no longer fits.
    std::uint64_t generation = 0;
};

namespace {

// Up to this many runs of rows added or removed go to the view one run at a
// time; a larger change (thousands of folders deleted from a folder of a
// hundred thousand) is handed over as one change of layout, since every run
// costs the model and the view a pass over all the rows.
constexpr std::size_t kMostRunsRowByRow = 8;

// Listing a big folder takes a moment: the user sees the hourglass.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What makes two listings' folders the same folder.
void appendKey(std::string& keys, const ShellFolder& folder)
{
    keys += static_cast<char>('0' + static_cast<int>(folder.kind));
    keys += folder.isVirtual() ? folder.displayName : folder.path;
}

std::string keyOf(const ShellFolder& folder)
{
    std::string key;
    appendKey(key, folder);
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
    ++parent->generation;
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
    ++node->generation;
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
    const std::unique_ptr<Relisting> relisting = beginRelist(index);
    readRelist(*relisting);
    endRelist(*relisting);
}

std::unique_ptr<ShellTreeModel::Relisting> ShellTreeModel::beginRelist(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    if (!node || !node->listed)
        return nullptr;
    auto relisting = std::make_unique<Relisting>();
    relisting->index = index;
    relisting->generation = node->generation;
    relisting->folder = node->folder;
    relisting->includeHidden = includeHidden_;
    relisting->knownKeyEnds.reserve(node->children.size());
    for (const auto& child : node->children) {
        appendKey(relisting->knownKeys, child->folder);
        relisting->knownKeyEnds.push_back(relisting->knownKeys.size());
    }
    // The namespace's own entries may ask the system's shell: read here.
    relisting->fresh = NamespaceChildren(node->folder);
    return relisting;
}

void ShellTreeModel::readRelist(Relisting& relisting)
{
    std::vector<ShellFolder> files = FileSystemChildren(relisting.folder, relisting.includeHidden);
    relisting.fresh.insert(relisting.fresh.end(), std::make_move_iterator(files.begin()),
                           std::make_move_iterator(files.end()));

    std::unordered_map<std::string_view, int> known;
    known.reserve(relisting.knownKeyEnds.size());
    std::size_t begin = 0;
    for (std::size_t row = 0; row < relisting.knownKeyEnds.size(); ++row) {
        const std::size_t end = relisting.knownKeyEnds[row];
        known.emplace(std::string_view(relisting.knownKeys).substr(begin, end - begin),
                      static_cast<int>(row));
        begin = end;
    }
    relisting.from.assign(relisting.fresh.size(), -1);
    for (std::size_t i = 0; i < relisting.fresh.size(); ++i) {
        const auto found = known.find(keyOf(relisting.fresh[i]));
        if (found == known.end())
            continue;
        relisting.from[i] = found->second;
        known.erase(found);  // a key listed twice stands for one node only
    }
}

bool ShellTreeModel::endRelist(Relisting& relisting)
{
    if (!relisting.index.isValid())
        return true;  // gone with a folder above it
    Node* node = nodeOf(relisting.index);
    if (!node->listed || node->generation != relisting.generation || !(node->folder == relisting.folder))
        return false;
    const bool hadChildren = !node->children.empty();
    std::vector<ShellFolder>& fresh = relisting.fresh;
    const std::vector<int>& from = relisting.from;

    // The rows that stay keep their order unless the system reordered what
    // it lists (drives, places); count the runs of rows that come and go.
    std::vector<char> stays(node->children.size(), 0);
    bool inOrder = true;
    int last = -1;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (from[i] < 0) {
            if (i == 0 || from[i - 1] >= 0)
                ++runs;
            continue;
        }
        stays[static_cast<std::size_t>(from[i])] = 1;
        inOrder = inOrder && from[i] > last;
        last = from[i];
    }
    for (std::size_t row = 0; row < stays.size(); ++row)
        if (!stays[row] && (row == 0 || stays[row - 1]))
            ++runs;

    if (inOrder && runs <= kMostRunsRowByRow)
        applyRowByRow(node, fresh, from);
    else
        applyAsLayout(node, fresh, from);

    // Now children[i] stands for fresh[i].
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        Node* child = node->children[i].get();
        if (from[i] < 0)
            continue;
        if (child->folder.displayName != fresh[i].displayName) {
            child->folder.displayName = fresh[i].displayName;
            const QModelIndex at = indexOf(child);
            emit dataChanged(at, at);
        }
        if (!child->listed)
            child->hint = Hint::Unknown;  // asked again when the row shows
    }
    if (hadChildren != !node->children.empty())
        emit dataChanged(indexOf(node), indexOf(node));
    return true;
}

void ShellTreeModel::applyRowByRow(Node* node, std::vector<ShellFolder>& fresh, const std::vector<int>& from)
{
    const QModelIndex index = indexOf(node);
    std::vector<char> stays(node->children.size(), 0);
    for (const int row : from)
        if (row >= 0)
            stays[static_cast<std::size_t>(row)] = 1;

    // Gone folders leave, in runs, from the back so that rows stay valid.
    auto& children = node->children;
    for (std::size_t end = children.size(); end > 0;) {
        if (stays[end - 1]) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && !stays[begin - 1])
            --begin;
        beginRemoveRows(index, static_cast<int>(begin), static_cast<int>(end - 1));
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(begin),
                       children.begin() + static_cast<std::ptrdiff_t>(end));
        renumber(node, begin);
        ++node->generation;
        endRemoveRows();
        end = begin;
    }

    // The rest keep their order: new folders go in, run by run, at their places.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (from[i] >= 0)
            continue;
        std::vector<ShellFolder> run;
        std::size_t j = i;
        while (j < fresh.size() && from[j] < 0)
            run.push_back(fresh[j++]);
        insertChildren(node, i, run);
        i = j - 1;
    }
}

void ShellTreeModel::applyAsLayout(Node* node, std::vector<ShellFolder>& fresh, const std::vector<int>& from)
{
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(indexOf(node))};
    emit layoutAboutToBeChanged(parents);

    std::vector<std::unique_ptr<Node>> before = std::move(node->children);
    node->children.clear();
    node->children.reserve(fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (from[i] >= 0) {
            node->children.push_back(std::move(before[static_cast<std::size_t>(from[i])]));
            continue;
        }
        auto made = std::make_unique<Node>();
        made->folder = fresh[i];
        made->parent = node;
        node->children.push_back(std::move(made));
    }
    renumber(node, 0);
    ++node->generation;

    // What is left of `before` is gone; the views' indexes into it go with it.
    std::unordered_set<const Node*> gone;
    for (const auto& left : before)
        if (left)
            gone.insert(left.get());
    QModelIndexList oldIndexes;
    QModelIndexList newIndexes;
    for (const QModelIndex& persistent : persistentIndexList()) {
        const Node* held = nodeOf(persistent);
        bool below = false;
        for (const Node* up = held; up && up != node && !below; up = up->parent)
            below = gone.count(up) != 0;
        if (below) {
            oldIndexes << persistent;
            newIndexes << QModelIndex();
        } else if (held->parent == node && held->row != persistent.row()) {
            oldIndexes << persistent;
            newIndexes << indexOf(held);
        }
    }
    changePersistentIndexList(oldIndexes, newIndexes);
    before.clear();
    emit layoutChanged(parents);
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
    ++node->generation;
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
    ++parent->generation;
    endMoveRows();
}

}  // namespace horumina::shell
