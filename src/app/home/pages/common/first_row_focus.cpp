#include "first_row_focus.h"

#include "gui/row_keys.h"
#include "toolkit/delay.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace {

// Focus that the student moved: by a key, a click or a shortcut. Focus that Qt
// hands out by itself (a window becoming active) is not the student's choice.
bool movedByStudent(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

FirstRowFocus::FirstRowFocus(QWidget *page, FirstRow firstRow)
    : QObject(page), m_page(page), m_firstRow(std::move(firstRow))
{
    page->installEventFilter(this);
    if (page->isVisible()) {
        m_shownBefore = true;
        setWaiting(true);
    }
}

void FirstRowFocus::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    // While it waits, it hears where the student moves the focus.
    if (waiting)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    if (waiting)
        focusLater();
}

void FirstRowFocus::rowsChanged()
{
    // New rows start at the top again.
    m_keepScroll = false;
    m_lastFocus = nullptr;
    focusLater();
}

void FirstRowFocus::focusLater()
{
    if (!m_waiting || !m_page || !m_page->isVisible())
        return;
    // Rows made just now are shown (and take focus) once the layout has placed them.
    runLater(0, this, [this] {
        if (!m_waiting || !m_page || !m_page->isVisible())
            return;
        QWidget *row = m_firstRow ? m_firstRow() : nullptr;
        if (!row || !row->isVisible())
            return;
        setWaiting(false);
        if (!m_keepScroll) {
            row_keys::focusRow(row);
            return;
        }
        QWidget *again =
            m_lastFocus && m_lastFocus->isVisible() && m_page->isAncestorOf(m_lastFocus) ? m_lastFocus.data() : row;
        again->setFocus(Qt::TabFocusReason);
    });
}

bool FirstRowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Show) {
            m_keepScroll = m_shownBefore;
            m_shownBefore = true;
            setWaiting(true);
        } else if (event->type() == QEvent::Hide) {
            QWidget *focus = QApplication::focusWidget();
            m_lastFocus = focus && m_page->isAncestorOf(focus) ? focus : nullptr;
            setWaiting(false);
        }
    } else if (event->type() == QEvent::FocusIn && m_waiting && m_page && watched->isWidgetType()) {
        // The student went somewhere on the page before the rows came: it stays there.
        auto *widget = static_cast<QWidget *>(watched);
        if (m_page->isAncestorOf(widget) && movedByStudent(static_cast<QFocusEvent *>(event)->reason()))
            setWaiting(false);
    }
    return QObject::eventFilter(watched, event);
}
