// Linked into the start-up probes: when TESSARY_BENCH_PAINT_TARGET names a widget,
// the process prints when the first frame that paints that widget was drawn, and
// ends. Without the variable it does nothing, so the program it is linked into
// behaves as usual.
//
// The frame counts as drawn when the target and every child painted with it have
// finished painting; the line gives that moment on the monotonic clock, the
// window's size, and the processor time the process had used by then (every
// thread), which a busy machine disturbs less than the wall-clock time.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QString target) : m_target(std::move(target)) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint) {
            // The first event after the frame's paint events: the frame is done.
            if (m_targetWidget && !m_painting)
                report();
            return false;
        }
        if (m_painting || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!m_targetWidget && widget->objectName() == m_target)
            m_targetWidget = widget;
        if (!m_targetWidget || (widget != m_targetWidget && !m_targetWidget->isAncestorOf(widget)))
            return false;
        // Paint it here to know when it has finished.
        m_painting = true;
        static_cast<QObject *>(widget)->event(event); // public in QObject, dispatched as usual
        m_painting = false;
        m_doneNs = monotonicNs();
        m_doneCpuMs = cpuMs();
        return true;
    }

private:
    void report()
    {
        const QSize size = m_targetWidget->window()->size();
        std::printf("first-frame %lld %dx%d %.1f\n", static_cast<long long>(m_doneNs), size.width(), size.height(),
                    m_doneCpuMs);
        std::fflush(stdout);
        std::_Exit(0); // the figure is taken; tearing down is not part of it
    }

    QString m_target;
    QPointer<QWidget> m_targetWidget;
    bool m_painting = false;
    qint64 m_doneNs = 0;
    double m_doneCpuMs = 0;
};

void installFirstFrameProbe()
{
    const QString target = qEnvironmentVariable("TESSARY_BENCH_PAINT_TARGET");
    if (target.isEmpty())
        return;
    QCoreApplication::instance()->installEventFilter(new FirstFrame(target));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameProbe)
