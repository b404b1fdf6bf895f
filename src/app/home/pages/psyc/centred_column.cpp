/*
 * Places a single child by hand instead of through a layout. Both the height reported to the
 * parent and the child's actual geometry come from columnWidth and columnHeight, so the two agree.
 * Resizing and layout requests from the child each lead to place().
 */
#include "centred_column.h"

#include <QEvent>

CentredColumn::CentredColumn(QWidget *column, int maxWidth, QMargins padding, QWidget *parent)
    : QWidget(parent), m_column(column), m_maxWidth(maxWidth), m_padding(padding)
{
    // Reparenting makes this widget the owner of the column.
    m_column->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CentredColumn::columnWidth(int width) const
{
    // Held at 0 when the padding is wider than the widget, so the child never gets a negative
    // width.
    return qMax(0, qMin(m_maxWidth, width - m_padding.left() - m_padding.right()));
}

int CentredColumn::columnHeight(int columnWidth) const
{
    const int h = m_column->hasHeightForWidth() ? m_column->heightForWidth(columnWidth) : -1;
    return h >= 0 ? h : m_column->sizeHint().height();
}

int CentredColumn::heightForWidth(int width) const
{
    return columnHeight(columnWidth(width)) + m_padding.top() + m_padding.bottom();
}

QSize CentredColumn::sizeHint() const
{
    const int width = m_maxWidth + m_padding.left() + m_padding.right();
    return {width, heightForWidth(width)};
}

QSize CentredColumn::minimumSizeHint() const
{
    return {m_padding.left() + m_padding.right(), 0};
}

bool CentredColumn::event(QEvent *event)
{
    // The column's content changed its size needs: ask again and place it anew.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent has to hear of a new height, and place() is called directly because an
        // unchanged size brings no resize event.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void CentredColumn::resizeEvent(QResizeEvent *)
{
    place();
}

void CentredColumn::place()
{
    const int w = columnWidth(width());
    // Width 1200, side padding 24 and maximum 1000 give w = 1000 and x = 24 + (1200 - 48 - 1000) /
    // 2 = 100.
    const int x = m_padding.left() + (width() - m_padding.left() - m_padding.right() - w) / 2;
    m_column->setGeometry(x, m_padding.top(), w, columnHeight(w));
}
