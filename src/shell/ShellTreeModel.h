#pragma once
// The nodes of a folder tree over the shell namespace. Subfolders are read
// the first time a node is listed; whether an unlisted node has any is asked
// only for the rows that the tree actually shows (see `decide`), because a
// folder of thousands of subfolders would otherwise cost one directory read
// per subfolder before the first row is drawn.

#include "shell/ShellNamespace.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPersistentModelIndex>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace horumina::shell {

class ShellTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1 };

    explicit ShellTreeModel(QObject* parent = nullptr);
    ~ShellTreeModel() override;

    void setIncludeHidden(bool include) { includeHidden_ = include; }
    void setShowIcons(bool show);

    // Removes every node; with a folder, adds one top node for it.
    void reset(const std::optional<ShellFolder>& top);
    QModelIndex topIndex() const;

    const ShellFolder* folder(const QModelIndex& index) const;
    bool isListed(const QModelIndex& index) const;

    // Reads the node's subfolders unless they are read already.
    void list(const QModelIndex& index);
    // Reads the subfolders of a listed node again: new ones are added, gone
    // ones removed, and the nodes that stay keep everything below them.
    void relist(const QModelIndex& index);

    // relist in three steps, so that the folder can be read on another
    // thread while the window goes on answering. `beginRelist` notes what the
    // node holds now (null when the node is not listed), `readRelist` reads
    // the folder and matches it with that (any thread; it touches nothing
    // else), `endRelist` applies the result. A node that changed in between
    // is left as it is and endRelist answers false; a node that is gone
    // needs nothing, and endRelist answers true.
    struct Relisting {
        QPersistentModelIndex index;  // used on the model's thread only
        std::uint64_t generation = 0;
        ShellFolder folder;
        bool includeHidden = false;
        // The keys of the node's children when the relisting began, one
        // after the other: a hundred thousand of them copy in a few
        // milliseconds this way, where one string each took tens.
        std::string knownKeys;
        std::vector<std::size_t> knownKeyEnds;
        std::vector<ShellFolder> fresh;  // what the folder holds now
        std::vector<int> from;           // each fresh entry's row among knownKeys, or -1 for a new one
    };
    std::unique_ptr<Relisting> beginRelist(const QModelIndex& index) const;
    static void readRelist(Relisting& relisting);
    bool endRelist(Relisting& relisting);
    // Forgets what was read below the node; the next listing reads afresh.
    void unlist(const QModelIndex& index);
    // Answers "has subfolders" for an unlisted node now, if not answered yet.
    void decide(const QModelIndex& index);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Renames the folder in place. A refusal goes to the error sink once the
    // edit is over, and the node keeps its name.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A folder was renamed in place; its path and those below it changed.
    void folderRenamed(const QModelIndex& index);

private:
    struct Node;
    enum class Hint { Unknown, Yes, No };

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    void renumber(Node* parent, std::size_t from);
    void insertChildren(Node* parent, std::size_t row, std::vector<ShellFolder>& folders);
    void placeAmongSiblings(Node* node);
    void applyRowByRow(Node* node, std::vector<ShellFolder>& fresh, const std::vector<int>& from);
    void applyAsLayout(Node* node, std::vector<ShellFolder>& fresh, const std::vector<int>& from);

    std::unique_ptr<Node> top_;
    bool includeHidden_ = false;
    bool showIcons_ = true;
    mutable std::array<QIcon, 16> icons_;
};

}  // namespace horumina::shell
