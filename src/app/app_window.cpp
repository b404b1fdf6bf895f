/*
 * Builds the main window around one child widget that hosts the navigator's routes, while the
 * toast overlay attaches to the window itself.
 */
#include "app_window.h"

#include "gui/navigator.h"
#include "gui/toast.h"

#include <QGuiApplication>
#include <QScreen>

AppWindow::AppWindow(QWidget *parent) : QWidget(parent), m_host(new QWidget(this))
{
    setObjectName(QStringLiteral("app_window"));
    setWindowTitle(QStringLiteral("澄枫教育学生端"));
    m_host->setObjectName(QStringLiteral("route_host"));
    Navigator::instance().attach(m_host);
    Toast::instance().attach(this);
}

void AppWindow::prepare(const QSize &size)
{
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    resize(size);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // `QRect::center()` rounds down: a 1000 by 600 window on a 1920 by 1080 screen at the
        // origin lands at (459, 239).
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void AppWindow::resizeEvent(QResizeEvent *event)
{
    m_host->setGeometry(rect());
    QWidget::resizeEvent(event);
}
