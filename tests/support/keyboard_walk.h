#pragma once
// Driving a screen from the keyboard and reading what it tells assistive
// technology (Qt's accessibility interfaces, which AT-SPI reads on Linux).
#include "test_util.h"

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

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
