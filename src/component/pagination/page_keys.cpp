/*
 * Turns key presses on two page buttons into clicks, and switches the buttons on and off without
 * losing the keyboard focus. The constructor puts this object in front of both buttons as an event
 * filter; each key press then goes through buttonForKey() and ends in click(), so the buttons' own
 * handlers do the work.
 */
#include "page_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

PageKeys::PageKeys(QAbstractButton *previous, QAbstractButton *next, QObject *parent)
    : QObject(parent), m_previous(previous), m_next(next)
{
    m_previous->installEventFilter(this);
    m_next->installEventFilter(this);
}

void PageKeys::setEnabled(bool previousOn, bool nextOn)
{
    // A key that turns to the first or last page disables the focused button: the
    // focus moves to the other one instead of leaving the pager.
    const bool previousFocused = m_previous->hasFocus();
    const bool nextFocused = m_next->hasFocus();
    // Enabling comes first and disabling last, because only an enabled button can take the focus.
    // Going from page 1 to page 2 of 2 is setEnabled(true, false): "previous" is enabled, takes
    // the focus from "next", and only then is "next" greyed out.
    if (previousOn)
        m_previous->setEnabled(true);
    if (nextOn)
        m_next->setEnabled(true);
    if (previousFocused && !previousOn && m_next->isEnabled())
        m_next->setFocus(Qt::OtherFocusReason);
    else if (nextFocused && !nextOn && m_previous->isEnabled())
        m_previous->setFocus(Qt::OtherFocusReason);
    m_previous->setEnabled(previousOn);
    m_next->setEnabled(nextOn);
}

QAbstractButton *PageKeys::buttonForKey(const QKeyEvent *event) const
{
    // Keys from the numeric keypad carry an extra modifier that is ignored here. The rest must
    // match exactly, so Ctrl+Page Up or Alt+Shift+Left is not a page key.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_PageUp)
        return m_previous;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_PageDown)
        return m_next;
    if (mods == Qt::AltModifier && event->key() == Qt::Key_Left)
        return m_previous;
    if (mods == Qt::AltModifier && event->key() == Qt::Key_Right)
        return m_next;
    return nullptr;
}

bool PageKeys::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_previous || watched == m_next) && event->type() == QEvent::KeyPress) {
        if (QAbstractButton *button = buttonForKey(static_cast<QKeyEvent *>(event))) {
            // As the button would: nothing while it is disabled.
            if (button->isEnabled())
                button->click();
            // Consumed even when the button is disabled, so the key goes no further.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
