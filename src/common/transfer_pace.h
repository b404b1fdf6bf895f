#pragma once
// The least pace of a download. The idle limit of a transfer only sees silence: a
// sender that keeps a byte coming every few seconds holds a download open for ever.
// From the first byte on (the wait for it is the idle limit's), every window of the
// given length must bring at least `minBytesPerSecond` on average; two windows in a
// row that do not (one short window is forgiven, since a busy machine can hold the
// loop for a moment) end the transfer as too slow.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class TransferPace : public QObject
{
    Q_OBJECT
public:
    // A slow line of 32 KiB/s keeps twice this pace.
    static constexpr qint64 kMinBytesPerSecond = 16 * 1024;
    static constexpr int kSlowWindowsToFail = 2;

    // `tooSlow` runs once, from the event loop, when the transfer has fallen behind.
    TransferPace(int windowMs, qint64 minBytesPerSecond, std::function<void()> tooSlow, QObject *parent = nullptr);

    // The transfer's bytes received so far (a running total); the first call starts
    // the count.
    void received(qint64 total);
    void stop();

private:
    void check();

    QTimer m_timer;
    QElapsedTimer m_window;
    qint64 m_minBytesPerSecond;
    qint64 m_total = 0;
    qint64 m_atWindowStart = 0;
    int m_slowWindows = 0;
    bool m_started = false;
    std::function<void()> m_tooSlow;
};
