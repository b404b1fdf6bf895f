#pragma once
// Keyboard and screen-reader checks shared by the screens' tests: the Tab order of
// a window as a student meets it, what a widget tells assistive technology, and
// the accessibility events the program sends.
#include <QAccessible>
#include <QPointer>
#include <QString>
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
    void clear() { m_entries.clear(); }

private:
    static void handle(QAccessibleEvent *event);
    std::vector<Entry> m_entries;
};
