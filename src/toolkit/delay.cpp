/*
 * Puts work on Qt's event loop: timers for later actions and sleeps, a queued call for deletion.
 */
#include "delay.h"

#include <QCoreApplication>
#include <QTimer>
#include <qcoro/qcorotimer.h>

void runLater(int ms, std::function<void()> action)
{
    // The application object as context makes the action run in the application's thread.
    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(action));
}

void runLater(int ms, QObject *context, std::function<void()> action)
{
    QTimer::singleShot(ms, context, std::move(action));
}

void deleteAfterQueuedCalls(QObject *object)
{
    QMetaObject::invokeMethod(object, &QObject::deleteLater, Qt::QueuedConnection);
}

QCoro::Task<> sleep(int ms)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
}
