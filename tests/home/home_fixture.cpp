/*
 * Puts a home frame into a real window, with a stored login record and a local stub server behind
 * it, and drives it as a user would. SetUp() prepares the server, the record, the design size and
 * the two routes, but opens nothing; a test calls openHome() when its own changes are in place.
 * That call builds the window if there is none and replaces the top route, so a second call gives
 * a new frame in the same window. The lookups then read the sidebar, the tab controller and the
 * current page.
 */
#include "home_fixture.h"
#include "../support/harness.h"
#include "app/home/home_session.h"

#include "../support/test_util.h"
#include "app/home/pages/common/placeholder_page.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/tab_bar/view.h"
#include "app/home/view.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "ex/ex_anim.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "state.h"
#include "toolkit/registry.h"

#include <QLabel>
#include <QTest>

void HomeFrameTest::SetUp()
{
    // Short animations: the behaviour is the same, the tests are quicker.
    timing->home.foldMs = 40;
    server = std::make_unique<StubHttpServer>();
    // Requests without a reply of their own get this success, with an empty captcha picture, so no
    // screen waits for a real server.
    server->setFallback({200, R"({"code":0,"data":{"captchaId":"c1","picPath":""},"msg":"ok"})"});
    ConfigUtil::fullUrl = server->origin();
    storeRecord(QStringLiteral("张三"), QStringLiteral("13800001111"));
    useDesignSize(ScreenSize::medium());

    auto &nav = Navigator::instance();
    nav.registerNamed(QStringLiteral("HomePage"), [] { return new HomePage; });
    nav.registerNamed(QStringLiteral("LoginPage"), [] {
        auto *page = new QLabel(QStringLiteral("登录"));
        page->setObjectName(QStringLiteral("LoginPage"));
        return page;
    });
}

void HomeFrameTest::TearDown()
{
    closeAll();
    // Cleared last, so that anything the closing screens still save does not reach the next test.
    LoginData::clear();
}

void HomeFrameTest::closeAll()
{
    // The routes and controllers go while their window still exists; the window follows.
    resetProgram();
    window.reset();
}

void HomeFrameTest::storeRecord(const QString &user, const QString &examCode, qint64 classId)
{
    LoginData record;
    record.token = QStringLiteral("tok-1");
    record.user = user;
    record.id = 42;
    record.classId = classId;
    record.themeName = QStringLiteral("light");
    record.examCode = examCode;
    record.workContent = QStringLiteral("笔记");
    record.setExpiryToTomorrow();
    // Waits for the asynchronous save, so a frame opened next finds the record on its first read.
    run(record.save());
}

void HomeFrameTest::useDesignSize(const ScreenSize &size)
{
    // The adapter is set even when there is no window yet: openHome() reads the size back from it.
    adapter().currentSize.set(size);
    if (window)
        window->prepare(QSize(qRound(size.width), qRound(size.height)));
}

HomePage *HomeFrameTest::openHome()
{
    auto &nav = Navigator::instance();
    if (!window) {
        window = std::make_unique<AppWindow>();
        const ScreenSize size = adapter().currentSize();
        window->prepare(QSize(qRound(size.width), qRound(size.height)));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    nav.replaceNamed(QStringLiteral("HomePage"));
    // The cast gives null if another page is on top. The wait then fails, and the caller gets
    // null.
    home = qobject_cast<HomePage *>(nav.topContent());
    // The slot animates once at the start (to the width it already has).
    EXPECT_TRUE(waitUntil([this] { return home && home->isVisible() && !home->sidebarSlot()->isAnimating(); },
                          "the home frame on screen, its slot's first animation ended"));
    return home;
}

SidebarRow *HomeFrameTest::row(const QString &name) const
{
    for (SidebarRow *r : HomePage::sidebarPage()->rows())
        if (r->label()->text() == name)
            return r;
    // Records a failure and returns null. click() then stops at its own null check, so a misspelt
    // label does not crash the test.
    ADD_FAILURE() << "no sidebar row reads " << name.toStdString();
    return nullptr;
}

void HomeFrameTest::click(QWidget *widget)
{
    // A failed ASSERT leaves only this function; the calling test goes on with its next line.
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

bool HomeFrameTest::waitMenuEntrance(QWidget *menu)
{
    // The QPointer is copied into the predicate, so a menu that closes during the wait ends in a
    // timeout and not in a read of a deleted box.
    QPointer<QWidget> box = menu ? menu->findChild<QWidget *>(QStringLiteral("head_box")) : nullptr;
    // The box fades and slides in; at the end it drops its fade and sits at its place.
    return box
        && waitUntil([box] { return box && box->isVisible() && !box->graphicsEffect() && box->x() == 0; },
                     "the head menu's box to come in");
}

void HomeFrameTest::clickRow(const QString &name)
{
    click(row(name));
}

TabBarLogic *HomeFrameTest::tabs() const
{
    // Null until a home session exists, and tabNames() then returns an empty list.
    return (HomeSession::existing() ? HomeSession::existing()->tabBar() : nullptr);
}

QStringList HomeFrameTest::tabNames() const
{
    QStringList names;
    if (auto *logic = tabs())
        for (const auto &tab : logic->tabs)
            names << tab->name;
    return names;
}

QWidget *HomeFrameTest::currentPage() const
{
    return home ? home->tabBarPage()->currentPage() : nullptr;
}

QString HomeFrameTest::currentTitle() const
{
    QWidget *page = currentPage();
    // A hidden page counts as having no title, so a test cannot pass on a page that is current but
    // not on screen.
    if (!page || !page->isVisible())
        return QString();
    if (auto *placeholder = qobject_cast<PlaceholderPage *>(page)) {
        auto *label = placeholder->findChild<QLabel *>(QStringLiteral("page_title"));
        return label && label->isVisible() ? label->text() : QString();
    }
    // A real page names itself by its window title.
    return page->windowTitle().isEmpty() ? page->objectName() : page->windowTitle();
}
