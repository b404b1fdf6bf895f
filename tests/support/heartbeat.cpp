/*
 * Restarts one stopwatch at each timer tick and keeps the largest reading as the longest gap.
 */
#include "heartbeat.h"

Heartbeat::Heartbeat()
{
    m_since.start();
    m_timer.setInterval(kTickMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_since.restart()); });
    m_timer.start();
}

qint64 Heartbeat::longestGapMs() const
{
    return qMax(m_longest, m_since.elapsed());
}
