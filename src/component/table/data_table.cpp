/*
 * Shows a lecture source through a proxy that drops zero-width columns, paints the cells itself,
 * and turns clicks and keys into row taps. The proxy neither sorts nor filters rows, so a row
 * number means the same row in the view, the proxy and the source; only column numbers differ. A
 * tap goes to the source, which changes its highlight and calls its host, and is then mirrored in
 * the selection model. The source must be set before anything can be tapped or made current, and
 * the table owns it from then on.
 */
#include "data_table.h"

#include "common/app_providers.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

namespace {

// The columns with room, all the view (and so assistive technology) gets: a column
// of width 0 is data the screen keeps, not something to read out.
class ShownColumns : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Refuses every column while no lecture source is attached. With widths 0, 80 and 120, source
    // columns 1 and 2 become view columns 0 and 1, the numbering setSource() relies on when it
    // sets widths.
    bool filterAcceptsColumn(int column, const QModelIndex &) const override
    {
        const auto *source = qobject_cast<const LectureDataSource *>(sourceModel());
        return source && column < source->columns().size() && source->columns().at(column).width > 0;
    }
};

// Background from the source, a light line below, the text centred.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The source's background role carries the row highlight, so a tapped row changes colour here
    // without the view's own selection being drawn.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        const QVariant ground = index.data(Qt::BackgroundRole);
        p->fillRect(option.rect, ground.isValid() ? ground.value<QColor>() : UiTheme::card());
        p->setPen(UiTheme::controls().tableLine);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QFont font = option.font;
        font.setPixelSize(adapter().text(14));
        font.setWeight(QFont::DemiBold);
        p->setFont(font);
        p->setPen(UiTheme::controls().tableText);
        // The last pixel row is left out so that the text is centred above the dividing line. The
        // side padding also narrows the width used for eliding.
        const QRect text = option.rect.adjusted(adapter().w(4), 0, -adapter().w(4), -1);
        const QString shown = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width());
        p->drawText(text, Qt::AlignCenter, shown);
        p->restore();
        // Drawn after the restore, so the mark lies over the finished cell and starts from the
        // painter state the view passed in.
        drawRowFocus(p, option, index);
    }

private:
    // The current row of a focused table: one mark round the whole row, each cell
    // drawing its part of it.
    static void drawRowFocus(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        auto *table = qobject_cast<const QTableView *>(option.widget);
        if (!table || !table->hasFocus() || index.row() != table->currentIndex().row())
            return;
        // The union of the row's visible cell rectangles, in viewport coordinates. It may reach
        // beyond the viewport when the table is scrolled sideways.
        QRect row;
        for (int column = 0; column < index.model()->columnCount(); ++column)
            row |= table->visualRect(index.siblingAtColumn(column));
        QStyleOptionFocusRect focus;
        // Only the base part is assigned, which copies palette, state and direction but leaves
        // this option's own type and version intact for the style to recognise.
        focus.QStyleOption::operator=(option);
        focus.rect = row;
        // Some styles draw the focus frame only when told that focus is being shown for the
        // keyboard.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        p->save();
        // The frame is as wide as the row, but this cell may paint only its own rectangle. Without
        // the clip each cell would draw over its neighbours.
        p->setClipRect(option.rect);
        table->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, table);
        p->restore();
    }
};

} // namespace

DataTable::DataTable(QWidget *parent) : QTableView(parent), m_shown(new ShownColumns(this))
{
    // Rows keep the source's order, and the column filter is evaluated afresh when setSource()
    // swaps the source model.
    m_shown->setDynamicSortFilter(false);
    // The view does not own its delegate; the parent given here is what deletes it.
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of stepping through its cells.
    setTabKeyNavigation(false);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(adapter().h(35));
    // Left at its default, the minimum follows font metrics; 1 keeps it from bounding a row scaled
    // to a small height.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(adapter().h(35));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:%1;color:%2;border:none;"
                       "font-size:%3px;font-weight:700;padding:0px;}")
            .arg(cssColor(UiTheme::controls().tableHeader), cssColor(UiTheme::controls().tableHeaderText))
            .arg(adapter().text(14)));
    setStyleSheet(QStringLiteral("QTableView{background:%1;border:none;}").arg(cssColor(UiTheme::card())));
    viewport()->setCursor(Qt::PointingHandCursor);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            tapRow(index.row());
    });
}

// The check on the source also protects the selection model, which is absent until the first
// setSource() gives the view a model. The selection is set directly on that model, so the view's
// NoSelection mode, which governs user input, does not block it.
void DataTable::tapRow(int row)
{
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return;
    m_source->tapRow(row);
    // The highlighted row is the one assistive technology reads as selected.
    selectionModel()->select(m_shown->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataTable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool taps = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The keypad's Enter arrives with the keypad modifier, so that one is ignored. Any other
    // modifier, as in Ctrl+Enter, leaves the key to the base class.
    if (!taps || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QTableView::keyPressEvent(event);
    event->accept();
    // A held key is swallowed but taps just once, so the host is not called again for each repeat.
    if (!event->isAutoRepeat() && currentIndex().isValid())
        tapRow(currentIndex().row());
}

void DataTable::ensureCurrentRow()
{
    if (currentIndex().isValid() || !m_source || m_shown->rowCount() == 0 || m_shown->columnCount() == 0)
        return;
    // Moves the current index without selecting, since selection stands for the tapped row, not
    // for the focused one.
    selectionModel()->setCurrentIndex(m_shown->index(0, 0), QItemSelectionModel::NoUpdate);
}

void DataTable::focusInEvent(QFocusEvent *event)
{
    // The base class goes first, so a current index it may have set is kept by ensureCurrentRow().
    QTableView::focusInEvent(event);
    ensureCurrentRow();
    viewport()->update();
}

void DataTable::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void DataTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The mark spans the row: both rows are drawn again, not only the two cells.
    viewport()->update();
}

void DataTable::setSource(LectureDataSource *source)
{
    LectureDataSource *old = m_source;
    m_source = source;
    if (source)
        source->setParent(this);
    // The proxy moves to the new source before the old one is released, so it does not point at a
    // deleted model. A null source leaves the table empty.
    m_shown->setSourceModel(source);
    // Needed only for the first source; later ones reach the view through the proxy's reset,
    // keeping the same selection model.
    if (!model())
        setModel(m_shown);
    // Deletion waits for the event loop, so a tap callback of the old source that leads here can
    // still return into it.
    if (old)
        old->deleteLater();
    if (!source)
        return;
    // The first column takes what the others leave, so the columns fill the table
    // exactly: narrower when a vertical bar appears (its text is elided) rather than
    // pushing out a horizontal bar.
    int shown = 0;
    for (const ColumnData &column : source->columns()) {
        // Must skip exactly the columns the proxy's filter refuses, or the widths would land on
        // the wrong sections.
        if (column.width <= 0)
            continue;
        setColumnWidth(shown, adapter().w(column.width));
        horizontalHeader()->setSectionResizeMode(shown, shown == 0 ? QHeaderView::Stretch : QHeaderView::Interactive);
        ++shown;
    }
    // New rows under the focus: the first is current, as when the focus arrives.
    if (hasFocus())
        ensureCurrentRow();
}

// Adds the widths as currently laid out, so the first column counts with its stretched width
// rather than its design width.
int DataTable::contentWidth() const
{
    int width = 0;
    for (int i = 0; i < m_shown->columnCount(); ++i)
        width += columnWidth(i);
    return width;
}
