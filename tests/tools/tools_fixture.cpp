#include "tools_fixture.h"

#include "api/student_api.h"
#include "api/user_api.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "app/home/pages/user_guide/url_launcher.h"
#include "common/app_data.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "toolkit/navigator.h"
#include "toolkit/registry.h"
#include "toolkit/toast.h"

#include <QTest>

ToastLog::ToastLog()
{
    connect(&Toast::instance(), &Toast::shown, this, [this](const QString &text, Toast::Kind) { texts << text; });
}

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
    Navigator::instance().reset();
    Registry::instance().clear();
    Toast::instance().closeAll();
    pump(0);
    Navigator::instance().attach(nullptr);
    window.reset();
    toasts.reset();
    // Let abandoned requests and retry waits of gone controllers run out.
    pump(kRetryMs * 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.reset();
    LoginData::clear();
    UrlLauncher::setOpener({});
}

void logInAsStudent(devserver::DevServer &server, int index, std::optional<QString> workContent)
{
    LoginData::clear();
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
    server.clearRequests();
}

void ToolsTest::loginAs(int index, std::optional<QString> workContent)
{
    logInAsStudent(*server, index, std::move(workContent));
}

QWidget *ToolsTest::openRoute(std::function<QWidget *()> builder)
{
    Navigator::instance().push(builder);
    QWidget *page = Navigator::instance().topContent();
    pump(20);
    return page;
}

void ToolsTest::click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    pump(0);
}

json ToolsTest::bodyOf(const devserver::RecordedRequest &request)
{
    return parseJson(request.body).value_or(json());
}
