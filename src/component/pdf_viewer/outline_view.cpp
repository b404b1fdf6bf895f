/*
 * Shows an outline model as a tree and links it to the pages both ways. A click or Enter runs
 * through choose(), which emits the page; markPage() goes the other way and selects the entry for
 * a page. That selection does not emit clicked, so marking never asks for a page in return. Pages
 * are 0-based in the model and 1-based in the signal and in markPage().
 */
#include "outline_view.h"

#include "gui/tree_folds.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"

#include "outline_entries.h"
#include <QHeaderView>
#include <QKeyEvent>

#include <QStandardItemModel>

OutlineView::OutlineView(const QString &objectName, QWidget *parent)
    : QTreeView(parent), m_model(std::make_shared<QStandardItemModel>())
{
    setObjectName(objectName);
    setAccessibleName(QStringLiteral("目录"));
    setModel(m_model.get());
    header()->hide();
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setTextElideMode(Qt::ElideRight);
    setStyleSheet(QStringLiteral("OutlineView { background: %1; border: none; }"
                                 "OutlineView::item { padding: 3px 2px; }"
                                 "OutlineView::item:selected { background: %2; color: %3; }")
                      .arg(cssColor(UiTheme::card()), cssColor(UiTheme::document().outlineMarked),
                           cssColor(UiTheme::onBackground())));
    connect(this, &QTreeView::clicked, this, &OutlineView::choose);
    reportTreeFolds(this);
}

void OutlineView::setEntries(std::shared_ptr<QStandardItemModel> entries)
{
    // The view lets go of the old model before it goes.
    std::shared_ptr<QStandardItemModel> old =
        std::exchange(m_model, entries ? std::move(entries) : std::make_shared<QStandardItemModel>());
    setModel(m_model.get());
    // Rows of a newly set model start collapsed.
    expandAll();
}

bool OutlineView::hasEntries() const
{
    return m_model->rowCount() > 0;
}

void OutlineView::choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int page = index.data(kOutlinePageRole).toInt();
    emit pageChosen(page + 1);
}

void OutlineView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        choose(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void OutlineView::markPage(int page)
{
    // The last entry, in reading order, that starts on or before the page.
    QModelIndex best;
    int bestPage = -1;
    // A std::function, as the lambda has to call itself.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const int at = index.data(kOutlinePageRole).toInt() + 1;
            // With entries on pages 1, 3, 3 and 7, page 5 picks the second 3, since an equal page
            // replaces the earlier find. The highest start page wins even out of order: 1, 6, 4
            // gives 6 for page 8.
            if (at <= page && at >= bestPage) {
                best = index;
                bestPage = at;
            }
            walk(index);
        }
    };
    walk(QModelIndex());
    // A page before the first entry changes nothing.
    if (!best.isValid() || best == currentIndex())
        return;
    // Marked without moving the keys' place while the reader is in the tree.
    selectionModel()->setCurrentIndex(best, QItemSelectionModel::ClearAndSelect);
    scrollTo(best);
}
