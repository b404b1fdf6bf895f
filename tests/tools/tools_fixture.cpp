/*
 * Gives each test a fresh backend, a host window on screen and a logged-in student, and takes them
 * all down again afterwards. SetUp starts the server first, because the client's address comes
 * from it and the login runs through real client requests. Pages are then pushed on the Navigator,
 * and openRoute returns once they and their views are visible, so that click and the lookups find
 * widgets on screen. TearDown detaches the window before destroying it and keeps the server alive
 * until leftover requests and deletions are done.
 */
#include "tools_fixture.h"

#include "api/student_api.h"
#include "api/user_api.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "app/home/pages/user_guide/url_launcher.h"
#include "common/app_data.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/registry.h"

#include <QLayout>
#include <QTest>
#include <algorithm>

namespace {

bool inLayout(const QLayout *layout, const QWidget *widget)
{
    // A null layout ends the loop at once, so the recursion can pass item->layout() unchecked for
    // items that hold a widget.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || inLayout(item->layout(), widget))
            return true;
    }
    return false;
}

// A widget a layout took while its parent was on screen is shown by an event posted
// for later (a page that builds its views when first shown has all of them so).
bool showPending(const QWidget *w)
{
    // Widgets hidden on purpose carry the explicit show/hide attribute and do not count as
    // pending; otherwise openRoute would wait for views the page means to keep hidden.
    const QWidget *parent = w->parentWidget();
    return !w->isVisible() && !w->isWindow() && parent && parent->isVisible()
        && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) && inLayout(parent->layout(), w);
}

} // namespace

void ToolsTest::SetUp()
{
    adapter().currentSize.set(ScreenSize::medium());
    server = std::make_unique<devserver::DevServer>();
    ASSERT_TRUE(server->start());
    ConfigUtil::fullUrl = server->origin();
    timing->tools.pullRetryDelayMs = kRetryMs;
    window = std::make_unique<QWidget>();
    window->resize(1200, 800);
    Navigator::instance().attach(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    toasts = std::make_unique<ToastLog>();
    loginAs(0, QStringLiteral("本地记录"));
}

void ToolsTest::TearDown()
{
    resetProgram();
    Navigator::instance().attach(nullptr);
    window.reset();
    toasts.reset();
    // Let abandoned requests and retry waits of gone controllers run out: they keep
    // no state a test could wait on, so this one stays a fixed drain.
    pump(kRetryMs * 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.reset();
    LoginData::clear();
    // An opener set by a test may capture its fixture, so it must not outlive it.
    UrlLauncher::setOpener({});
}

void logInAsStudent(devserver::DevServer &server, int index, std::optional<QString> workContent)
{
    LoginData::clear();
    // The id links this captcha to its answer, which is read directly from the in-process server.
    const json captcha = run(UserApi::captcha());
    const QString id = qstr(captcha.at("captchaId").get<std::string>());
    const devserver::SeededStudent student = devserver::DevServer::students().at(index);
    const json reply = run(UserApi::login(json{
        {"password", sstr(student.password)}, {"captcha", sstr(server.captchaCode(id))}, {"captchaId", sstr(id)}}));
    LoginData record;
    record.token = qstr(reply.at("token").get<std::string>());
    record.user = student.userName;
    record.id = student.email.toLongLong();
    record.classId = student.classId.value_or(0);
    record.themeName = QStringLiteral("light");
    record.examCode = student.phone;
    record.workContent = workContent;
    record.setExpiryToTomorrow();
    run(record.save());
    // The login's own requests are dropped, so tests count from zero.
    server.clearRequests();
}

void ToolsTest::loginAs(int index, std::optional<QString> workContent)
{
    logInAsStudent(*server, index, std::move(workContent));
}

QWidget *ToolsTest::openRoute(std::function<QWidget *()> builder)
{
    Navigator::instance().push(builder);
    // If the page is deleted during the wait, the QPointer turns null and the condition stays
    // false.
    QPointer<QWidget> page = Navigator::instance().topContent();
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!page || !page->isVisible())
                return false;
            const QList<QWidget *> children = page->findChildren<QWidget *>();
            return std::none_of(children.begin(), children.end(), showPending);
        },
        "the opened page and its views on screen"));
    return page;
}

void ToolsTest::click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

json ToolsTest::bodyOf(const devserver::RecordedRequest &request)
{
    // A body that is not valid JSON comes back as a null value.
    return parseJson(request.body).value_or(json());
}
