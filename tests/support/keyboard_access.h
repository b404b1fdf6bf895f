#pragma once
// Keyboard and screen-reader checks shared by the screens' tests: driving a screen
// from the keyboard, the Tab order of a window as a student meets it, what a widget
// tells assistive technology (Qt's accessibility interfaces, which AT-SPI reads on
// Linux), and the accessibility events the program sends.
#include "test_util.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// One place focus stopped at, with what assistive technology is told there.
struct FocusStop
{
    QPointer<QWidget> widget;
    QString objectName;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};

// Presses Tab (Shift+Tab when `backwards`) on the focused widget of `window`'s
// application, and records each widget focus moves to, from the one focused
// before the first press (if any), until focus comes back to a stop already seen
// or after `limit` presses. The window must be active.
std::vector<FocusStop> walkTabOrder(QWidget *window, bool backwards = false, int limit = 80);
// The stops' object names, in order (for readable comparisons).
std::vector<std::string> stopNames(const std::vector<FocusStop> &stops);

// What a widget (or any object) tells assistive technology.
struct AccessibleFacts
{
    bool found = false; // Qt had a description for it
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value; // the value interface's current value, as text ("" without one)
    QAccessible::State state;
    QStringList actions;
};
AccessibleFacts accessibleFacts(QObject *object);

// "Button", "EditableText"... for failure messages.
std::string roleName(QAccessible::Role role);

// Role and name as expected; the failure names what was found instead.
::testing::AssertionResult hasAccessible(QObject *object, QAccessible::Role role, const QString &name);

// Records the accessibility events the program sends while it lives, with the
// role and name of their object at that moment. One at a time (Qt has one handler).
// Qt passes events on only while a bridge to assistive technology is on
// (QAccessible::isActive): on the offscreen platform it never is, so the tests that
// use this run where AT-SPI is (tests/atspi).
class AccessibleEventLog
{
public:
    struct Entry
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
    };

    AccessibleEventLog();
    ~AccessibleEventLog();
    AccessibleEventLog(const AccessibleEventLog &) = delete;
    AccessibleEventLog &operator=(const AccessibleEventLog &) = delete;

    const std::vector<Entry> &entries() const { return m_entries; }
    // Events of `type` whose object had `role`, by the object's name then.
    QStringList namesOf(QAccessible::Event type, QAccessible::Role role) const;
    // The polite announcements (the window's live region shown with a text), in order.
    QStringList announcements() const { return namesOf(QAccessible::ObjectShow, QAccessible::Notification); }
    // The objects that got a focus event, by object name (class name without one).
    QStringList focusTargets() const;
    void clear() { m_entries.clear(); }

private:
    static void handle(QAccessibleEvent *event);
    std::vector<Entry> m_entries;
    QAccessible::UpdateHandler m_before = nullptr;
};

// One stop of a walk as a screen reader announces it: role and name, such as
// "Button 下一页". Tables of expected stops compare against these.
struct AccessibleStop
{
    QAccessible::Role role;
    QString name;
};
QString describe(const AccessibleStop &stop);
QStringList describe(const QList<AccessibleStop> &stops);

QAccessible::Role accessibleRole(QWidget *widget);
QString accessibleName(QWidget *widget);
QAccessible::State accessibleState(QWidget *widget);
// "Button 下一页": the widget's role and accessible name.
QString describe(QWidget *widget);

// Makes `widget`'s window the active one and gives `widget` the keyboard focus
// (as a Tab would); fails naming the widget when the focus does not arrive.
WaitResult focusOn(QWidget *widget, std::source_location where = std::source_location::current());

// Makes `widget`'s window the active one, as the student's window is: focus given
// to a widget of an inactive window only arrives once the window is activated.
WaitResult activate(QWidget *widget, std::source_location where = std::source_location::current());

// The widget with the keyboard focus, or null.
QWidget *focused();

// Presses `key` on the widget that has the focus (Tab, arrows, Enter...).
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Starting with the focus on `first`, presses Tab until the focus comes back to a
// widget it met before (or `limit` presses) and returns every widget it stopped at, `first`
// included, that lies inside `scope` (all of them when `scope` is null).
QList<QWidget *> tabWalk(QWidget *first, QWidget *scope = nullptr, int limit = 80);
// The same walk as role-and-name texts.
QStringList tabWalkText(QWidget *first, QWidget *scope = nullptr, int limit = 80);
