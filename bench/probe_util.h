#pragma once
// Small helpers the probes share: the process's memory and processor time, a
// paint counter, and running the event loop for a while or until something holds.
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <sys/resource.h>

namespace bench {

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"), or -1.
inline qint64 statusKib(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The same in bytes, or -1.
inline qint64 statusBytes(const char *name)
{
    const qint64 kib = statusKib(name);
    return kib < 0 ? -1 : kib * 1024;
}

// Starts a new peak (VmHWM) from the present resident size.
inline bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// User plus system processor time of the whole process (every thread), in ms.
inline double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

inline void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        pump(20);
    }
    return true;
}

// Counts paint events per widget while it is installed on the application.
class PaintCounter : public QObject
{
public:
    int total = 0;
    QHash<QString, int> perWidget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++total;
            const QString name = watched->objectName().isEmpty() ? QString() : QLatin1Char('#') + watched->objectName();
            ++perWidget[QString::fromLatin1(watched->metaObject()->className()) + name];
        }
        return false;
    }
};

} // namespace bench
