/*
 * Moves the keyboard focus among sibling widgets that act as rows of a list. The list is gathered
 * and sorted by position at each key press, so rows added, hidden or moved in between need no
 * bookkeeping. moveFocus picks the target and leaves the focusing and scrolling to focusRow.
 */
#include "row_keys.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {

bool isRowLike(const QWidget *candidate, const QWidget *row)
{
    // Equal meta-objects mean exactly the same class, so a subclass is not a row here, whereas
    // firstRow accepts one through inherits().
    return candidate->metaObject() == row->metaObject() && candidate->isVisible() && candidate->isEnabled()
        && (candidate->focusPolicy() & Qt::TabFocus);
}

// The row's siblings in reading order: top to bottom, then left to right.
QList<QWidget *> rowsBeside(QWidget *row)
{
    QList<QWidget *> rows;
    QWidget *host = row->parentWidget();
    if (!host)
        return rows;
    for (QObject *child : host->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && isRowLike(widget, row))
            rows << widget;
    std::stable_sort(rows.begin(), rows.end(),
                     [](QWidget *a, QWidget *b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return rows;
}

} // namespace

namespace row_keys {

bool moveFocus(QWidget *row, const QKeyEvent *event)
{
    // Arrows on the keypad carry KeypadModifier and still count; Shift+Down, say, is left to the
    // caller.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    const QList<QWidget *> rows = rowsBeside(row);
    const qsizetype at = rows.indexOf(row);
    // A row that is itself hidden or disabled is not in the list; the key still counts as handled.
    if (rows.isEmpty() || at < 0)
        return true;
    const qsizetype last = rows.size() - 1;
    // Clamped at both ends: in five rows, Down on index 4 gives min(4, 5) = 4, and the focus
    // stays.
    const qsizetype to = key == Qt::Key_Up ? qMax<qsizetype>(0, at - 1)
        : key == Qt::Key_Down              ? qMin(last, at + 1)
        : key == Qt::Key_Home              ? 0
                                           : last;
    if (to != at)
        focusRow(rows.at(to));
    return true;
}

QWidget *firstRow(QWidget *host, const char *className)
{
    QList<QWidget *> rows;
    for (QWidget *widget : host->findChildren<QWidget *>())
        if (widget->inherits(className) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus))
            rows << widget;
    if (rows.isEmpty())
        return nullptr;
    // Rows found at any depth may have different parents, so their own positions are not
    // comparable until mapped to the host.
    return *std::min_element(rows.begin(), rows.end(), [host](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(host, QPoint());
        const QPoint pb = b->mapTo(host, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
}

void focusRow(QWidget *row)
{
    if (!row)
        return;
    row->setFocus(Qt::TabFocusReason);
    for (QWidget *up = row->parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(row, 0, 0);
            break;
        }
}

} // namespace row_keys
