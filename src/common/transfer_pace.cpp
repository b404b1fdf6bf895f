/*
 * Counts the bytes each timer window brings and reports a transfer that stays below the minimum
 * rate; received() starts the clock, and stop() ends the watch for good.
 */
#include "transfer_pace.h"

TransferPace::TransferPace(int windowMs, qint64 minBytesPerSecond, std::function<void()> tooSlow, QObject *parent)
    : QObject(parent), m_minBytesPerSecond(minBytesPerSecond), m_tooSlow(std::move(tooSlow))
{
    m_timer.setInterval(windowMs);
    connect(&m_timer, &QTimer::timeout, this, &TransferPace::check);
}

void TransferPace::received(qint64 total)
{
    if (!m_started) {
        m_started = true;
        m_timer.start();
        m_window.start();
    }
    m_total = qMax(m_total, total);
}

void TransferPace::stop()
{
    m_started = true; // and never again
    m_timer.stop();
}

void TransferPace::check()
{
    // Against the time that really passed: a window that fired late asks for more.
    const qint64 elapsedMs = qMax<qint64>(1, m_window.restart());
    // At 16384 bytes per second, a window that lasted 10000 ms needs 163840 bytes; exactly that
    // many still passes.
    const qint64 needed = m_minBytesPerSecond * elapsedMs / 1000;
    const bool slow = m_total - m_atWindowStart < needed;
    m_atWindowStart = m_total;
    m_slowWindows = slow ? m_slowWindows + 1 : 0;
    if (m_slowWindows >= kSlowWindowsToFail) {
        // Stopped first, so the callback runs only once.
        stop();
        if (m_tooSlow)
            m_tooSlow();
    }
}
