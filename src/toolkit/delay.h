#pragma once
#include <QObject>
#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

// Runs `action` once after `ms` milliseconds on the event loop (0 ms: after the
// current event has been handled, never at once). With a context, nothing runs if
// the context is gone by then.
void runLater(int ms, std::function<void()> action);
void runLater(int ms, QObject *context, std::function<void()> action);

// co_await sleep(ms): wait on the event loop.
QCoro::Task<> sleep(int ms);
