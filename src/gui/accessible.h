#pragma once
// Roles for painted controls. Qt describes a plain QWidget to assistive technology
// as a "client" area; a widget that paints a button, a message or a rating says
// what it is with assignAccessibleRole (before anything asks for its description).
#include <QAccessible>

class QWidget;

void assignAccessibleRole(QWidget *widget, QAccessible::Role role);
// The role set above, or QAccessible::NoRole.
QAccessible::Role assignedAccessibleRole(const QWidget *widget);

// Tells assistive technology that `widget` shows a live message (a toast): screen
// readers speak its name without the student moving there.
void announceAlert(QWidget *widget);
