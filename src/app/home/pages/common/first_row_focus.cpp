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
    if (page->isVisible())
        setWaiting(true);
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
        rowsChanged();
}

void FirstRowFocus::rowsChanged()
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
        row_keys::focusRow(row);
    });
}

bool FirstRowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Show)
            setWaiting(true);
        else if (event->type() == QEvent::Hide)
            setWaiting(false);
    } else if (event->type() == QEvent::FocusIn && m_waiting && m_page && watched->isWidgetType()) {
        // The student went somewhere on the page before the rows came: it stays there.
        auto *widget = static_cast<QWidget *>(watched);
        if (m_page->isAncestorOf(widget) && movedByStudent(static_cast<QFocusEvent *>(event)->reason()))
            setWaiting(false);
    }
    return QObject::eventFilter(watched, event);
}
