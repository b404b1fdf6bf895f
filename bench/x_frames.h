#pragma once
// The frames the X server sees windows push, caught from outside the program that
// draws them: every top-level window created after start() gets a XDamage object, and
// each damage report is stamped on the monotonic clock as it arrives, on a thread of
// its own so that the measuring program's own work does not delay the stamps. Input
// is sent with XTest on the same clock (ns from monotonicNs()).
#include <QList>
#include <QRect>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

struct _XDisplay;

namespace bench {

qint64 monotonicNs();

class XFrames
{
public:
    struct Event
    {
        qint64 ns = 0;
        unsigned long window = 0;
        enum Kind { Mapped, Damage } kind = Damage;
        QRect area; // the damaged rectangle, or the mapped window's geometry
    };

    XFrames() = default;
    ~XFrames();
    // Opens two connections to $DISPLAY (one to watch, one to send input); false
    // without a display or without the DAMAGE and XTEST extensions.
    bool start();

    QList<Event> since(qint64 ns) const;
    // The first window mapped at or after `ns`, or nothing.
    std::optional<Event> firstMapAfter(qint64 ns) const;
    // The first frame any window created after `ns` pushed.
    std::optional<Event> firstDamageAfter(qint64 ns) const;
    // Waits until no frame has come for `quietMs` (at most `timeoutMs`) and gives the
    // last frame's time after `ns`, or -1 when there was none or the wait timed out.
    // The event loop runs meanwhile (the backend may live in this process).
    qint64 settle(qint64 ns, int quietMs, int timeoutMs) const;

    void moveTo(int x, int y);
    // Press and release of the first button, sent at once; the time it was sent.
    qint64 click();

private:
    void watch();

    _XDisplay *m_watch = nullptr;
    _XDisplay *m_input = nullptr;
    int m_damageBase = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<Event> m_events;
};

} // namespace bench
