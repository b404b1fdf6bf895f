/*
 * Tracks hover and press from mouse events, and emits clicked() only when a left press and its
 * release both fall inside tapRect().
 */
#include "tap_area.h"

#include <QMouseEvent>

TapArea::TapArea(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TapArea::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    tapStateChanged();
    QWidget::enterEvent(event);
}

void TapArea::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // Leaving also cancels the press, so a later release without a new press emits nothing.
    m_pressed = false;
    tapStateChanged();
    QWidget::leaveEvent(event);
}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !tapRect().contains(event->position().toPoint()))
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    tapStateChanged();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before clicked() goes out, so slots already see the button released.
    m_pressed = false;
    tapStateChanged();
    if (tapRect().contains(event->position().toPoint()))
        emit clicked();
}
