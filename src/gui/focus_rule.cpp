#include "focus_rule.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr char kBusy[] = "tessaryBusy";

bool takesTab(QWidget *widget, QWidget *area)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(area);
}

bool holdsFocus(QWidget *widget)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

// Swallows a busy button's presses: it keeps the focus, so it must stay enabled.
class BusyFilter : public QObject
{
public:
    static BusyFilter &instance()
    {
        static auto *filter = new BusyFilter;
        return *filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !isBusy(button))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
        }
        default:
            return false;
        }
    }
};

void tellBusy(QAbstractButton *button)
{
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QWidget *firstTabStop(QWidget *area, bool forward)
{
    if (!area)
        return nullptr;
    // The Tab chain is window-wide: follow it from the area and keep what lies inside.
    QWidget *found = nullptr;
    QWidget *w = area;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == area)
            break;
        if (!area->isAncestorOf(w) || !takesTab(w, area))
            continue;
        found = w;
        if (forward)
            break;
    }
    return found;
}

void setBusyKeepingFocus(QAbstractButton *button, bool busy)
{
    if (!button || isBusy(button) == busy)
        return;
    if (busy)
        button->installEventFilter(&BusyFilter::instance());
    else
        button->removeEventFilter(&BusyFilter::instance());
    button->setProperty(kBusy, busy);
    // A button that was disabled elsewhere comes back for the focus it will keep.
    if (busy && !button->isEnabled())
        button->setEnabled(true);
    button->setDown(false);
    tellBusy(button);
}

bool isBusy(const QAbstractButton *button)
{
    return button && button->property(kBusy).toBool();
}

bool pressable(const QAbstractButton *button)
{
    return button && button->isEnabled() && !isBusy(button);
}

void setEnabledKeepingFocus(QWidget *control, bool enabled, QWidget *task)
{
    if (!control)
        return;
    if (!enabled && control->isEnabled() && holdsFocus(control) && task) {
        // The next stop of the task after the control, else the one before it.
        QWidget *target = nullptr;
        QWidget *w = control;
        QWidget *before = nullptr;
        for (int guard = 0; guard < 10000; ++guard) {
            w = w->nextInFocusChain();
            if (!w || w == control)
                break;
            if (control->isAncestorOf(w) || !task->isAncestorOf(w) || !takesTab(w, task))
                continue;
            target = w;
            break;
        }
        w = control;
        for (int guard = 0; !target && guard < 10000; ++guard) {
            w = w->previousInFocusChain();
            if (!w || w == control)
                break;
            if (control->isAncestorOf(w) || !task->isAncestorOf(w) || !takesTab(w, task))
                continue;
            before = w;
            break;
        }
        if (!target)
            target = before ? before : task;
        target->setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(enabled);
}

void handOverFocus(QWidget *leaving, QWidget *arriving)
{
    if (!leaving || !arriving || !holdsFocus(leaving))
        return;
    QWidget *target = (arriving->focusPolicy() & Qt::TabFocus) ? arriving : firstTabStop(arriving);
    if (!target)
        target = arriving;
    target->setFocus(Qt::OtherFocusReason);
}

void showOnly(const QList<QWidget *> &views, QWidget *current)
{
    if (current)
        current->setVisible(true);
    for (QWidget *view : views)
        if (view != current && view->isVisible() && holdsFocus(view))
            handOverFocus(view, current);
    for (QWidget *view : views)
        if (view != current)
            view->setVisible(false);
}

namespace {

// The widgets inside `area` that take Tab, visible or not, in Tab-chain order.
QList<QWidget *> stopsInside(QWidget *area)
{
    QList<QWidget *> stops;
    QWidget *w = area;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == area)
            break;
        if (area->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops.append(w);
    }
    return stops;
}

// Puts `stops` right after `anchor`, in their order. Qt's setTabOrder(first,
// second) puts `second`, with the run of its descendants that follows it, after
// `first`'s own run; so the last goes in first, each next one in front of it, and a
// stop that holds others (a card with its buttons) stays ahead of them.
void moveAfter(QWidget *anchor, const QList<QWidget *> &stops)
{
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        QWidget::setTabOrder(anchor, *it);
}

} // namespace

void placeTabStopsAfter(QWidget *anchor, QWidget *area)
{
    if (!anchor || !area || anchor->window() != area->window() || area->isAncestorOf(anchor)
        || !(anchor->focusPolicy() & Qt::TabFocus))
        return;
    moveAfter(anchor, stopsInside(area));
}

void placeTabStopsBefore(QWidget *area, QWidget *next)
{
    if (!area || !next || area->window() != next->window() || area->isAncestorOf(next) || next->isAncestorOf(area))
        return;
    // The Tab stop before `next` that is neither inside `area` nor around `next`.
    QWidget *before = next->previousInFocusChain();
    for (int guard = 0; before && guard < 10000; ++guard) {
        if (before == next)
            return;
        if ((before->focusPolicy() & Qt::TabFocus) && before != area && !area->isAncestorOf(before)
            && !before->isAncestorOf(next))
            break;
        before = before->previousInFocusChain();
    }
    if (before)
        moveAfter(before, stopsInside(area));
}
