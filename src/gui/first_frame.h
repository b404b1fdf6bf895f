#pragma once
#include <functional>

class QWidget;

// Runs `action` once, on the turn of the event loop after `widget` was first painted,
// so that work a screen can start a moment later does not hold up its first frame.
// A widget that is not on show by the next turn (a window never shown) will not be
// painted soon, and one that is shown but stays unpainted for `patienceMs` may never
// be: in both cases the action runs then rather than not at all. Nothing runs if the
// widget is gone first.
void afterFirstFrame(QWidget *widget, std::function<void()> action, int patienceMs = 500);
