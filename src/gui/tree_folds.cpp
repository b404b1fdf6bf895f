#include "tree_folds.h"

#include "atspi_bus.h"

#include <QAccessible>
#include <QTreeView>

namespace {

// The entry's accessible item: the tree's cell in the entry's row as drawn.
QAccessibleInterface *entryInterface(QTreeView *tree, const QModelIndex &index)
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(tree);
    QAccessibleTableInterface *table = view ? view->tableInterface() : nullptr;
    if (!table)
        return nullptr;
    int row = 0;
    for (QModelIndex above = tree->indexAbove(index); above.isValid(); above = tree->indexAbove(above))
        ++row;
    return table->cellAt(row, index.column());
}

void report(QTreeView *tree, const QModelIndex &index, bool expanded)
{
    if (!tree->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface *entry = entryInterface(tree, index.siblingAtColumn(0));
    if (!entry)
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(entry, changed);
    QAccessible::updateAccessibility(&event);
    // The bridge drops that one: the same change straight onto the bus.
    sendExpandedChange(entry, expanded);
}

} // namespace

void reportTreeFolds(QTreeView *tree)
{
    if (!tree)
        return;
    QObject::connect(tree, &QTreeView::expanded, tree, [tree](const QModelIndex &index) { report(tree, index, true); });
    QObject::connect(tree, &QTreeView::collapsed, tree,
                     [tree](const QModelIndex &index) { report(tree, index, false); });
}
