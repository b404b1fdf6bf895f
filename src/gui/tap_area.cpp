#include "tap_area.h"

#include "atspi_bus.h"
#include "tap_area_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

TapArea::TapArea(QWidget *parent) : QWidget(parent)
{
    TapAreaAccessible::installFactory();
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // In the Tab chain like a push button; a click focuses it too.
    setFocusPolicy(Qt::StrongFocus);
}

void TapArea::activate()
{
    emit clicked();
}

void TapArea::notifyStateChanged(QAccessible::State changed)
{
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    // Qt 6.4's bridge passes no expanded or collapsed change on: the bus hears it here.
    if (changed.expanded || changed.collapsed) {
        QAccessibleInterface *self = QAccessible::queryAccessibleInterface(this);
        if (self)
            sendExpandedChange(self, self->state().expanded);
    }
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
    m_pressed = false;
    tapStateChanged();
    if (tapRect().contains(event->position().toPoint()))
        emit clicked();
}

void TapArea::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // With a modifier the key means something else (a shortcut); held down, it
    // activates once, not at the keyboard's repeat rate.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!activates || mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        activate();
}
