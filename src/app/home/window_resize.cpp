#include "window_resize.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace {

// Reports when the watched window reaches the wanted size, or when time is up.
class ResizeWatch : public QObject
{
    Q_OBJECT
public:
    ResizeWatch(QWidget *window, QSize size, int timeoutMs) : m_window(window), m_size(size)
    {
        window->installEventFilter(this);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { emit done(false); });
        m_timer.start(timeoutMs);
    }
    ~ResizeWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

signals:
    void done(bool reached);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize && m_window->size() == m_size) {
            m_timer.stop();
            // After the window's own handling of the event.
            QTimer::singleShot(0, this, [this] { emit done(true); });
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QSize m_size;
    QTimer m_timer;
};

} // namespace

QCoro::Task<bool> resizeWindow(QWidget *window, QSize size, int timeoutMs)
{
    QPointer<QWidget> target(window);
    if (!target)
        co_return false;
    target->setWindowState(target->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    if (target->size() == size) {
        target->resize(size);
        co_return true;
    }
    if (!target->isVisible()) {
        // A hidden window takes the size at once and hears of it when shown.
        target->resize(size);
        co_return target->size() == size;
    }
    auto *watch = new ResizeWatch(target, size, timeoutMs);
    QPointer<ResizeWatch> guard(watch);
    target->resize(size);
    const bool reached = co_await qCoro(watch, &ResizeWatch::done);
    if (guard)
        guard->deleteLater();
    co_return reached &&target && target->size() == size;
}

#include "window_resize.moc"
