/*
 * Walks the focus through a window with Tab and turns the stops into role-and-name texts for
 * comparison. tabWalk gets the focus onto its start through focusOn, which waits for activation
 * before asking for focus, then alternates press and focused until the ring closes. The accessible
 * getters query Qt afresh, so a text tells what the widget says when describe runs, after the walk
 * has ended.
 */
#include "keyboard_walk.h"

#include <QApplication>
#include <QMetaEnum>
#include <QTest>
#include <QWidget>

QString describe(const AccessibleStop &stop)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    // Null when the enum has no key for the value; the role is then written as its number.
    const char *role = roles.valueToKey(stop.role);
    return QStringLiteral("%1 %2").arg(role ? QString::fromLatin1(role) : QString::number(stop.role), stop.name);
}

QStringList describe(const QList<AccessibleStop> &stops)
{
    QStringList out;
    for (const AccessibleStop &stop : stops)
        out << describe(stop);
    return out;
}

QAccessible::Role accessibleRole(QWidget *widget)
{
    // A null widget, or one Qt has no interface for, reads as NoRole.
    QAccessibleInterface *face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return face ? face->role() : QAccessible::NoRole;
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

QAccessible::State accessibleState(QWidget *widget)
{
    QAccessibleInterface *face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return face ? face->state() : QAccessible::State();
}

QString describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(no focus)");
    return describe(AccessibleStop{accessibleRole(widget), accessibleName(widget)});
}

WaitResult activate(QWidget *widget, std::source_location where)
{
    QWidget *window = widget->window();
    window->activateWindow();
    return waitUntil([window] { return QApplication::activeWindow() == window; }, "the window to become active",
                     kWaitMs, where);
}

WaitResult focusOn(QWidget *widget, std::source_location where)
{
    WaitResult active = activate(widget, where);
    if (!active)
        return active;
    widget->setFocus(Qt::TabFocusReason);
    const std::string what = "the focus on " + widget->objectName().toStdString();
    return waitUntil([widget] { return widget->hasFocus(); }, what, kWaitMs, where);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(key), modifiers);
}

QList<QWidget *> tabWalk(QWidget *first, QWidget *scope, int limit)
{
    QList<QWidget *> stops;
    // An empty list can also mean that the focus never arrived; waitUntil has then printed the
    // timeout to stderr.
    if (!first || !focusOn(first))
        return stops;
    QWidget *at = focused();
    QList<QWidget *> seen;
    // seen holds stops outside scope too, so the ring is recognised wherever it closes. With limit
    // 2 and a ring A, B, C, A and B are recorded and the second press lands on C unrecorded.
    for (int i = 0; i < limit && at && !seen.contains(at); ++i) {
        seen << at;
        if (!scope || at == scope || scope->isAncestorOf(at))
            stops << at;
        press(Qt::Key_Tab);
        at = focused();
    }
    return stops;
}

QStringList tabWalkText(QWidget *first, QWidget *scope, int limit)
{
    QStringList out;
    for (QWidget *stop : tabWalk(first, scope, limit))
        out << describe(stop);
    return out;
}
