#pragma once
// Small helpers the probes share: ratios taken in turns (min / median / max), the
// process's memory and processor time, a paint counter, and running the event loop
// for a while or until something holds.
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <sys/resource.h>

namespace bench {

// min / median / max of a list of figures (ratios or times).
struct Spread
{
    double min = -1, median = -1, max = -1;
    bool valid() const { return min > 0; }
};

inline Spread spreadOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty() || values.first() <= 0)
        return {};
    return {values.first(), values.at(values.size() / 2), values.last()};
}

// Each subject's figure over the anchor's of the same turn.
inline Spread ratiosOf(const QList<double> &subject, const QList<double> &anchor)
{
    QList<double> ratios;
    for (qsizetype i = 0; i < std::min(subject.size(), anchor.size()); ++i)
        ratios << (subject[i] > 0 && anchor[i] > 0 ? subject[i] / anchor[i] : -1);
    return spreadOf(ratios);
}

inline QByteArray ratioText(const Spread &s)
{
    return s.valid() ? QString::asprintf("%.2f× / %.2f× / %.2f×", s.min, s.median, s.max).toUtf8() : QByteArray("—");
}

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
