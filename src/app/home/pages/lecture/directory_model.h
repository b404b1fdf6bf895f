#pragma once
// The tree view control's model over the chapter entries: an entry's children are
// its `children`. Rebuilt as a whole whenever the controller's tree is replaced.
#include "directory_node.h"

#include <QAbstractItemModel>
#include <QHash>

class DirectoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void reset(const QList<DirectoryNodePtr> &top);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    DirectoryNodePtr nodeAt(const QModelIndex &index) const;
    QModelIndex indexOf(const DirectoryNode *node) const;
    // The entry's depth in the tree, from 0 for a top entry.
    int depthOf(const QModelIndex &index) const;

private:
    const QList<DirectoryNodePtr> &childrenOf(const QModelIndex &parent) const;

    struct Place
    {
        DirectoryNode *parent = nullptr; // null for a top entry
        int row = 0;
        DirectoryNodePtr node;
    };
    QList<DirectoryNodePtr> m_top;
    QHash<const DirectoryNode *, Place> m_places;
};
