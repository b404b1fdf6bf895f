// Linked into the start-up probes: when TESSARY_BENCH_PAINT_TARGET names a widget,
// the process prints the monotonic clock once the first frame that paints that
// widget is done, with the window's size, and ends. Without the variable it does
// nothing, so the program it is linked into behaves as usual.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QString target) : m_target(std::move(target)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() && watched->objectName() == m_target) {
            m_seen = true;
            const QSize size = static_cast<QWidget *>(watched)->window()->size();
            // The paint event arrives before the widget and its children have drawn
            // and before the frame reaches the screen: the next turn of the event
            // loop comes after all of that.
            QTimer::singleShot(0, [size] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-frame %lld %dx%d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            size.width(), size.height());
                std::fflush(stdout);
                std::_Exit(0); // the figure is taken; tearing down is not part of it
            });
        }
        return false;
    }

private:
    QString m_target;
    bool m_seen = false;
};

void installFirstPaintProbe()
{
    const QString target = qEnvironmentVariable("TESSARY_BENCH_PAINT_TARGET");
    if (target.isEmpty())
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaint(target));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintProbe)
