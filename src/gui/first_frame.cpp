/*
 * The first paint, a visibility check on the next turn and a timeout compete to start one action;
 * m_fired lets only the first of them through, and the hook then deletes itself.
 */
#include "first_frame.h"

#include "toolkit/delay.h"

#include <QEvent>
#include <QWidget>

namespace {

class FirstFrameHook : public QObject
{
public:
    FirstFrameHook(QWidget *widget, std::function<void()> action, int patienceMs)
        : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
        runLater(0, this, [this, widget] {
            if (!widget->isVisible())
                fire();
        });
        runLater(patienceMs, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_fired) {
            // After this paint has finished, not inside it.
            m_fired = true;
            runLater(0, this, [this] { run(); });
        }
        // The event is only observed: returning false lets the paint reach the widget.
        return false;
    }

private:
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        run();
    }
    void run()
    {
        // Taken out of the member first, so the callable stays alive even if running it deletes
        // the widget and, as its child, this hook.
        auto action = std::move(m_action);
        deleteLater();
        if (action)
            action();
    }

    std::function<void()> m_action;
    bool m_fired = false;
};

} // namespace

void afterFirstFrame(QWidget *widget, std::function<void()> action, int patienceMs)
{
    new FirstFrameHook(widget, std::move(action), patienceMs);
}
