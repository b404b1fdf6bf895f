#pragma once
#include <QSize>
#include <QWidget>

#include <qcoro/qcorotask.h>

// Asks the window system to give `window` the size `size` (out of maximised or
// full-screen state) and waits until the window has it, or `timeoutMs` has passed
// (a window manager may refuse). True when the window has the size.
QCoro::Task<bool> resizeWindow(QWidget *window, QSize size, int timeoutMs = 1000);
