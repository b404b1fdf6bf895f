#include "enter_press.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool enterPresses(QAbstractButton *button, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    event->accept();
    // Held down, it presses once, not at the keyboard's repeat rate.
    if (!event->isAutoRepeat() && button->isEnabled())
        button->click();
    return true;
}
