/*
 * Drives the client's window from within its own process: it finds visible widgets by object name,
 * sends them mouse and key events, and grabs the window to PNG. Nothing here blocks for long;
 * waitFor and settle keep running the event loop so that replies, animations and paints go on.
 * start has to come first because find and shoot use the window it creates, and logIn follows
 * before any sidebar entry can be opened. An application-wide event filter records the last paint,
 * which settle uses to return early.
 */
#include "tour.h"

#include "fit_check.h"

#include "app/login/logic.h"
#include "app/my_app.h"
#include "common/screen_adapter.h"
#include "gui/navigator.h"
#include "toolkit/registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

// Notes when anything in the program last painted.
class Tour::PaintWatch : public QObject
{
public:
    PaintWatch() { clock.start(); }
    QElapsedTimer clock;
    qint64 lastPaintMs = 0;

protected:
    // Only takes the time and hands the event on; the base class returns false, so no event is
    // held back from its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            lastPaintMs = clock.elapsed();
        return QObject::eventFilter(watched, event);
    }
};

// The filter is installed on the application object, so a QApplication has to exist before a Tour
// is made.
Tour::Tour(devserver::DevServer &backend, QString outDir, QSize designSize)
    : server(backend), m_outDir(std::move(outDir)), m_size(designSize), m_paints(std::make_shared<PaintWatch>())
{
    QDir().mkpath(m_outDir);
    qApp->installEventFilter(m_paints.get());
}

// The condition is tested before the clock, so one that already holds returns true without
// processing any event.
bool Tour::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

void Tour::settle(int ms)
{
    // Long enough for a local reply or a page image to arrive and paint.
    constexpr qint64 kQuietMs = 150;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        // Both times must reach 150 ms. The first gives a fresh action a chance to start painting
        // even if the screen was still before. With settle(600) and a last paint 200 ms in, it
        // returns at about 350 ms.
        if (quickSettle && timer.elapsed() >= kQuietMs && m_paints->clock.elapsed() - m_paints->lastPaintMs >= kQuietMs)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

QWidget *Tour::find(const QString &objectName, const QString &text) const
{
    for (QWidget *w : window->findChildren<QWidget *>(objectName)) {
        if (!w->isVisible())
            continue;
        if (text.isEmpty())
            return w;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->text() == text)
            return w;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->text() == text)
            return w;
        // Rows such as the sidebar's carry their text in a label inside, so the outer widget
        // matches through it.
        for (QLabel *inner : w->findChildren<QLabel *>())
            if (inner->text() == text)
                return w;
    }
    return nullptr;
}

void Tour::click(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void Tour::type(const QString &objectName, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(find(objectName))) {
        edit->setFocus();
        // With the old text selected, the first key typed replaces it. An empty `text` sends no
        // key and leaves the field as it was.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
}

void Tour::shoot(const QString &name)
{
    settle(150);
    // The checks run even when `saving` is off, so screens passed on the way are still examined.
    if (checkFit) {
        for (const QString &line : widgetsPastTheEdge(window.get()))
            pastTheEdge << name + QStringLiteral(": ") + line;
        for (const QString &line : unstyledScrollBars(window.get()))
            unstyledBars << name + QStringLiteral(": ") + line;
        for (const QString &line : textsTooSmall(window.get(), ScreenAdapter::kMinTextPixels))
            smallTexts << name + QStringLiteral(": ") + line;
    }
    if (!saving)
        return;
    const QString path = QDir(m_outDir).filePath(name + QStringLiteral(".png"));
    if (window->grab().save(path))
        written << path;
}

void Tour::start()
{
    window = std::make_unique<AppWindow>();
    window->prepare(m_size);
    MyApp::run();
    window->show();
}

void Tour::logIn()
{
    waitFor([] { return Navigator::instance().topName() == QLatin1String("LoginPage"); });
    auto *logic = Registry::instance().find<LoginLogic>();
    // Waits until the backend has seen two captcha requests, then settles so the reply can reach
    // the login logic. The code typed below is looked up by the logic's current id and must belong
    // to the captcha on screen.
    waitFor([&] { return server.requests(QStringLiteral("/base/captcha")).size() >= 2; });
    settle(200);
    type(QStringLiteral("password"), devserver::DevServer::students().first().password);
    type(QStringLiteral("captcha"), server.captchaCode(logic->captchaId()));
    click(find(QStringLiteral("login")));
    waitFor([] { return Navigator::instance().topName() == QLatin1String("HomePage"); });
    settle(500);
    if (folded) {
        click(find(QStringLiteral("sidebar_toggle")));
        settle(900);
    }
}

// When no visible row carries the label, the click does nothing and the current page stays up.
void Tour::openSidebarEntry(const QString &label)
{
    click(find(QStringLiteral("sidebar_row"), label));
    settle(600);
}
