/*
 * Presents the directory tree to Qt views as a read-only model with one column. reset() walks the
 * tree once and records each node's place in m_places; parent(), nodeAt() and indexOf() then look
 * nodes up by the raw pointer an index carries. Rows and counts are read from the nodes' own child
 * lists, so after those lists change, reset() must run again to keep both in step.
 */
#include "directory_model.h"

#include <functional>

namespace {

// childrenOf returns a reference, so its empty answer needs a list that outlives the call.
const QList<DirectoryNodePtr> kNoChildren;

} // namespace

void DirectoryTreeModel::reset(const QList<DirectoryNodePtr> &top)
{
    // All changes stay between the begin and end calls, because views drop their old indexes on a
    // reset.
    beginResetModel();
    m_top = top;
    m_places.clear();
    // Where each entry sits, so parent() is one look-up.
    std::function<void(DirectoryNode *, const QList<DirectoryNodePtr> &)> place =
        [&](DirectoryNode *parent, const QList<DirectoryNodePtr> &list) {
            for (int row = 0; row < list.size(); ++row) {
                const DirectoryNodePtr &node = list.at(row);
                // The node's DirectoryNodePtr is stored too, so nodeAt can get from a raw pointer
                // back to it.
                m_places.insert(node.get(), {parent, row, node});
                place(node.get(), node->children.get());
            }
        };
    place(nullptr, m_top);
    endResetModel();
}

const QList<DirectoryNodePtr> &DirectoryTreeModel::childrenOf(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_top;
    auto *node = static_cast<DirectoryNode *>(parent.internalPointer());
    return node ? node->children.get() : kNoChildren;
}

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const QList<DirectoryNodePtr> &list = childrenOf(parent);
    if (column != 0 || row < 0 || row >= list.size())
        return {};
    return createIndex(row, 0, list.at(row).get());
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto it = m_places.constFind(static_cast<const DirectoryNode *>(child.internalPointer()));
    // A top entry has a null parent and answers with the invalid index, which stands for the root
    // in Qt.
    if (it == m_places.cend() || !it->parent)
        return {};
    return indexOf(it->parent);
}

int DirectoryTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention, children hang under column 0.
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(parent).size());
}

int DirectoryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant DirectoryTreeModel::data(const QModelIndex &index, int role) const
{
    const DirectoryNodePtr node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->name;
    return {};
}

DirectoryNodePtr DirectoryTreeModel::nodeAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const auto it = m_places.constFind(static_cast<const DirectoryNode *>(index.internalPointer()));
    return it == m_places.cend() ? nullptr : it->node;
}

QModelIndex DirectoryTreeModel::indexOf(const DirectoryNode *node) const
{
    const auto it = m_places.constFind(node);
    if (it == m_places.cend())
        return {};
    // Carries the same pointer as index() does, so both give equal indexes for one node.
    return createIndex(it->row, 0, const_cast<DirectoryNode *>(node));
}

int DirectoryTreeModel::depthOf(const QModelIndex &index) const
{
    int depth = 0;
    // Counts the steps up to the root: a top entry gives 0, its child 1, a grandchild 2. An
    // invalid index also gives 0.
    for (QModelIndex at = parent(index); at.isValid(); at = parent(at))
        ++depth;
    return depth;
}
