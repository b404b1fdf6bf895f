#pragma once
// One entry of a lecture's chapter tree: a folder or a document file. Entries are
// shared: the tree, the selection and the viewer's neighbour questions all point at
// the same objects.
#include "common/json.h"
#include "toolkit/observable.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct DirectoryNode;
using DirectoryNodePtr = std::shared_ptr<DirectoryNode>;

struct DirectoryNode
{
    qint64 id = 0;
    std::optional<qint64> parentId;
    qint64 level = 0; // as the server gives it; not used for drawing
    QString name;
    std::optional<QString> filePath; // none or "" for a folder
    ObservableList<DirectoryNodePtr> children;

    // Builds an entry (and its nested "children") from one object; a missing or
    // wrongly typed member fails with AppError.
    static DirectoryNodePtr fromJson(const json &object);

    // A path that is neither none nor "".
    bool hasFile() const { return filePath.has_value() && !filePath->isEmpty(); }
    // A document that can be opened: a path and no children. Everything else acts as a folder.
    bool isFile() const { return hasFile() && children.isEmpty(); }
};

namespace directory_tree {

// The top entries of a directory answer: an array of entry objects, flat with
// parent links, nested through "children", or both. A repeated id replaces the
// earlier entry in the earlier one's place. An entry whose parent link would make it
// its own ancestor becomes a top entry (with a console line) instead of vanishing
// into a loop.
QList<DirectoryNodePtr> build(const json &data);

// Every entry in depth-first pre-order: an entry, its descendants, then its next sibling.
QList<DirectoryNodePtr> preOrder(const QList<DirectoryNodePtr> &list);

} // namespace directory_tree
