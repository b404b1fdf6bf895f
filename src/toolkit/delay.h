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

// Deletes `object` after the queued calls already posted to it. Those awaiting one of
// its signals (co_await qCoro(object, &Class::signal)) resume through such calls;
// a plain deleteLater() right after the emit can be flushed ahead of them (a flush
// of deferred deletions does that), which drops the calls and leaves the waiters
// suspended for good.
void deleteAfterQueuedCalls(QObject *object);

// co_await sleep(ms): wait on the event loop.
QCoro::Task<> sleep(int ms);
