#pragma once
// Events that Qt 6.4's AT-SPI bridge does not pass on to screen readers, sent by
// the program itself on the bridge's own connection to the accessibility bus, so
// that they come from the application's bus name and name the objects by the paths
// the bridge gives them. The bridge forwards a state change only for checked,
// active (of a window), enabled and focused, and drops the dialog events; these
// fill the gap. Each does nothing while no bridge is connected (no assistive
// technology, another platform).
#include <QAccessible>

class QObject;

// "object:state-changed:expanded" and ":collapsed" for `object` (a widget, or an
// item of a view), with its state as `expanded` says.
void sendExpandedChange(QAccessibleInterface *object, bool expanded);
// "window:create" and "window:activate" for an overlay that opens inside the
// window as a dialog of its own; "window:deactivate" as it closes, then
// "window:activate" for the (active) window it lay in, which has the keys again.
void sendDialogOpened(QObject *overlay);
void sendDialogClosed(QObject *overlay);
