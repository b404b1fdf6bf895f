/*
 * Counts an answer time down on one shared object and reports it through queued signals. Starting
 * makes a repeating timer whose ticks lower the remaining seconds; pausing, stopping, running out,
 * resetting and disposing each remove that timer. Once disposed, the object sends no further ticks
 * or running states, and a reset leaves it as it is.
 */
#include "countdown_logic.h"

#include "toolkit/hint.h"
#include "toolkit/timings.h"

#include <QTimer>
#include <utility>

namespace {

Countdown *&sharedInstance()
{
    static Countdown *instance = nullptr;
    return instance;
}

} // namespace

Countdown::Countdown()
{
    // Announced once at creation, before anybody can have subscribed.
    sendRunning(m_isRunning);
}

Countdown &Countdown::instance()
{
    Countdown *&instance = sharedInstance();
    if (!instance)
        instance = new Countdown;
    return *instance;
}

Countdown &Countdown::create()
{
    Countdown &countdown = instance();
    countdown.m_totalSeconds = kTotalSeconds;
    countdown.reset();
    return countdown;
}

void Countdown::resetInstance()
{
    delete std::exchange(sharedInstance(), nullptr);
}

void Countdown::sendTick(int value)
{
    if (m_closed)
        return;
    QMetaObject::invokeMethod(
        this, [this, value] { emit tickStream(value); }, Qt::QueuedConnection);
}

void Countdown::sendRunning(bool value)
{
    if (m_closed)
        return;
    QMetaObject::invokeMethod(
        this, [this, value] { emit isRunningStream(value); }, Qt::QueuedConnection);
}

void Countdown::cancelTimer()
{
    // Deletion is deferred because onTick can get here from the timer's own timeout signal, where
    // the sender must not be deleted at once.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

void Countdown::startTimer()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_isFinished = false;
    sendRunning(true);
    cancelTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(timings().interview.tickMs);
    connect(m_timer, &QTimer::timeout, this, &Countdown::onTick);
    m_timer->start();
}

void Countdown::onTick()
{
    // The end comes one tick after zero: at 1 left, a tick sends 0, and the next one finds 0 and
    // ends the run.
    if (m_remainingSeconds < 1) {
        // Running out is not a stop by the teacher: no time-used summary.
        cancelTimer();
        m_isRunning = false;
        sendRunning(false);
        return;
    }
    --m_remainingSeconds;
    // Tested after the decrement, so the step from 61 to 60 shows the hint; a count that starts at
    // 60 does not.
    if (m_remainingSeconds == 60)
        toHint(kOneMinuteHint);
    sendTick(m_remainingSeconds);
}

void Countdown::pause()
{
    if (!m_isRunning)
        return;
    m_isRunning = false;
    m_isFinished = false;
    sendRunning(false);
    cancelTimer();
}

void Countdown::stop()
{
    cancelTimer();
    m_isRunning = false;
    m_isFinished = true;
    sendRunning(false);
}

void Countdown::reset()
{
    if (m_closed)
        return;
    cancelTimer();
    m_isRunning = false;
    m_isFinished = false;
    m_remainingSeconds = m_totalSeconds;
    sendRunning(m_isRunning);
    sendTick(m_remainingSeconds);
}

void Countdown::dispose()
{
    cancelTimer();
    if (m_closed)
        return;
    // The closing signal is queued directly, since the send methods return early once this is set;
    // values queued before it still arrive first.
    m_closed = true;
    QMetaObject::invokeMethod(
        this, [this] { emit streamsClosed(); }, Qt::QueuedConnection);
}
