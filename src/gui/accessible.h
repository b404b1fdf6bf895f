#pragma once
// Roles for painted controls. Qt describes a plain QWidget to assistive technology
// as a "client" area; a widget that paints a button, a message or a rating says
// what it is with assignAccessibleRole (before anything asks for its description).
#include <QAccessible>

class QWidget;

void assignAccessibleRole(QWidget *widget, QAccessible::Role role);
// Also describes icon-font glyphs (IconLabel) as pictures: named by their
// accessible name, hidden while they have none. Called by the classes that need it.
void installAccessibleFactories();
// A widget with an assigned role that can be selected (a list entry that stands
// out): reported as selectable and, when `selected`, selected; a change sends the
// selection event.
void setAccessibleSelected(QWidget *widget, bool selected);
// The role set above, or QAccessible::NoRole.
QAccessible::Role assignedAccessibleRole(const QWidget *widget);

// Tells assistive technology that `widget` shows a live message (a toast): screen
// readers speak its name without the student moving there.
void announceAlert(QWidget *widget);

// Says `text` to a screen reader without taking the focus, after what it is saying
// ("polite"): a status that changed, something that arrived, a result. Each call is
// heard once, so call it on the change, not on every redraw. The text goes out as
// the name of the window's live region (role Notification), shown anew each time:
// the AT-SPI bridge reports it as a notification that appeared. Toasts are the
// urgent kind (announceAlert).
void announce(QWidget *context, const QString &text);
// The window's live region, or null before its first announcement.
QWidget *liveRegion(QWidget *context);

// An overlay (a dialog, a menu, a full-screen page) that a screen reader must meet as
// one: `role` (Dialog or AlertMessage), a Chinese name, its message as description;
// each time it is shown it sends DialogStart, as a window that opens does.
void describeAsDialog(QWidget *overlay, QAccessible::Role role, const QString &name,
                      const QString &description = QString());

// What a document view says as it changes, politely and once per new value (a call
// with the value already heard says nothing, so a view may call on every redraw;
// one off screen says nothing):
// the zoom, "缩放 150%", and the page, "第 3 页，共 12 页".
void announceZoom(QWidget *view, int percent);
void announcePage(QWidget *view, int page, int pageCount);
