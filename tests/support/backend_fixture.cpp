/*
 * Runs the real program against a development server inside the test process. SetUp starts the
 * server, points the client at it and records toasts; a test then logs in over HTTP, opens the
 * window and looks up widgets on the top route. The login has to be stored before the program is
 * opened, which is the order openHome keeps.
 */
#include "backend_fixture.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "harness.h"
#include "keyboard_access.h"

#include "app/my_app.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/http_util.h"
#include "common/preference_store.h"
#include "gui/toast.h"
#include "test_util.h"
#include "toolkit/registry.h"

#include <QLabel>
#include <QTest>

void BackendFixture::SetUp()
{
    ASSERT_TRUE(server.start());
    useBackend(server);
    // A login left in the store would otherwise sign the program in at start-up.
    PreferenceStore::instance().remove(LoginData::kPreferenceKey);
    QObject::connect(&Toast::instance(), &Toast::shown, &server, [this](const QString &t) { toasts << t; });
}

void BackendFixture::TearDown()
{
    // The pages are closed while their window still exists.
    resetProgram();
    window.reset();
}

void BackendFixture::openApp(const QSize &size)
{
    window = std::make_unique<AppWindow>();
    window->prepare(size);
    MyApp::run();
    window->show();
}

QString BackendFixture::loginDirectly(int student)
{
    const devserver::SeededStudent who = devserver::DevServer::students().value(student);
    const json captcha = run(HttpUtil::instance().post(QStringLiteral("/base/captcha")));
    const QString id = qstr(captcha["captchaId"].get<std::string>());
    json body;
    body["password"] = sstr(who.password);
    // The server shares the process, so the answer is asked of it by captcha id.
    body["captcha"] = sstr(server.captchaCode(id));
    body["captchaId"] = sstr(id);
    const json reply = run(HttpUtil::instance().post(QStringLiteral("/base/student/login"), body));
    const QString token = qstr(reply["token"].get<std::string>());
    run(LoginData::easySave([&](LoginData &r) {
        r.token = token;
        r.user = who.userName;
        r.examCode = who.phone;
        // The numeric id is parsed from the seeded email field; text that is no number would give
        // 0.
        r.id = who.email.toLongLong();
        r.classId = who.classId.value_or(0);
    }));
    return token;
}

QString BackendFixture::topRoute() const
{
    return Navigator::instance().topName();
}

QWidget *BackendFixture::shown(const QString &name) const
{
    QWidget *content = Navigator::instance().topContent();
    // Several widgets may share the name, so hidden ones are passed over. Unlike top(), the
    // content widget itself is not considered.
    for (QWidget *w : content ? content->findChildren<QWidget *>(name) : QList<QWidget *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

bool BackendFixture::studentJoined() const
{
    // A missing label stays null through the cast and the result is false.
    auto *status = qobject_cast<QLabel *>(shown(QStringLiteral("status_text")));
    return shown(QStringLiteral("disconnect_button")) && status && status->text() == WSLogic::kTeacherConnected
        && server.joinedStudents() > 0;
}

void BackendFixture::openHome()
{
    loginDirectly();
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, "the home frame", 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(activate(window.get()));
}

void BackendFixture::openEntry(const QString &label)
{
    // A label that matches no row does nothing and reports nothing.
    for (SidebarRow *row : HomePage::sidebarPage()->rows())
        if (row->label()->text() == label)
            row->activate();
}
