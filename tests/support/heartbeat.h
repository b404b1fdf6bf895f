#pragma once
#include <QElapsedTimer>
#include <QTimer>

// Ticks on the event loop every 10 ms while it lives and keeps the longest gap
// between ticks: a case that holds the loop (a huge layout, a deep parse) shows as
// a long gap. The bound is loose, for a loaded machine; the faults it catches
// froze the window for minutes.
class Heartbeat
{
public:
    static constexpr int kTickMs = 10;
    static constexpr qint64 kResponsiveMs = 2000;

    Heartbeat();
    // The longest gap so far, the one still open included.
    qint64 longestGapMs() const;

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
