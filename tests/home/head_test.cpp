// The head image, the head menu and the log-out.
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/head/logic.h"
#include "app/home/head/view.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/tab_bar/view.h"
#include "app/home/view.h"
#include "app/login/logic.h"
#include "gui/navigator.h"
#include "home_fixture.h"
#include "toolkit/registry.h"

#include <QLabel>
#include <QPushButton>

namespace {

using HeadMenuTest = HomeFrameTest;
using HeadMenuStudentsTest = HomeFrameTest;

// The head image of the page shown in the current tab.
QWidget *headImage(QWidget *page)
{
    // A null page gives null, so a test with no current tab fails in openMenu() instead of
    // crashing here.
    return page ? page->findChild<QWidget *>(QStringLiteral("head_image")) : nullptr;
}

// Opens the head menu with a click on the page's head image and returns the top route's content.
// The wait ends when the greeting label exists, which is after the login record was read; the box
// may still be sliding in then, so tests that measure or click it call waitMenuEntrance() next. A
// timeout is recorded as a failure but does not stop the test, and the content returned may then
// not be the menu.
QWidget *openMenu(HeadMenuTest *test, QWidget *page)
{
    QWidget *head = headImage(page);
    EXPECT_NE(head, nullptr);
    if (!head)
        return nullptr;
    // The event goes to the native window, so the image's centre is converted to window
    // coordinates first.
    QTest::mouseClick(head->window()->windowHandle(), Qt::LeftButton, {},
                      head->mapTo(head->window(), head->rect().center()));
    EXPECT_TRUE(waitUntil([] {
        auto *menu = Navigator::instance().topContent();
        return menu && menu->findChild<QLabel *>(QStringLiteral("greeting"));
    }));
    Q_UNUSED(test);
    return Navigator::instance().topContent();
}

TEST_F(HeadMenuTest, GreetsTheStoredUserNameExactly)
{
    // The empty name must leave just "你好，", and the name with tags must appear with its tags as
    // typed, not as bold text.
    const QString names[] = {QStringLiteral("张三"), QString(), QStringLiteral("<b>李四</b>"),
                             QStringLiteral("Ann Lee")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The old controllers and window go before the new record is stored, so the next frame
        // starts from this name and not from the one before.
        closeAll();
        storeRecord(name, QStringLiteral("A1"));
        openHome();
        clickRow(feature(FeatureId::UserGuide).label);
        QWidget *menu = openMenu(this, currentPage());
        ASSERT_NE(menu, nullptr);
        auto *greeting = menu->findChild<QLabel *>(QStringLiteral("greeting"));
        ASSERT_NE(greeting, nullptr);
        EXPECT_EQ(greeting->text(), QStringLiteral("你好，") + name);
        EXPECT_EQ(greeting->textFormat(), Qt::PlainText);
        Navigator::instance().pop();
    }
}

// A name too long for the menu's box is cut at its end: "你好，" stays in front, the
// line fits the box, and the whole greeting is the tool tip and the name read out.
TEST_F(HeadMenuStudentsTest, ALongNameIsCutAtItsEndAndTheGreetingStays)
{
    const QString name = QStringLiteral("欧阳慕容司马东方诸葛晓雯同学（二〇二四级三班）");
    storeRecord(name, QStringLiteral("A1"));
    openHome();
    clickRow(QStringLiteral("用户手册"));
    QWidget *menu = openMenu(this, currentPage());
    ASSERT_NE(menu, nullptr);
    auto *greeting = menu->findChild<QLabel *>(QStringLiteral("greeting"));
    auto *box = menu->findChild<QWidget *>(QStringLiteral("head_box"));
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(box, nullptr);
    const QString whole = QStringLiteral("你好，") + name;
    // The cut must leave the greeting and at least the first two characters of the name.
    EXPECT_TRUE(greeting->text().startsWith(QStringLiteral("你好，欧阳"))) << greeting->text().toStdString();
    EXPECT_TRUE(greeting->text().endsWith(QChar(0x2026))) << "cut at the end, with an ellipsis";
    // Measured with the label's own font, since the same text has another width in a different
    // one.
    EXPECT_LE(QFontMetrics(greeting->font()).horizontalAdvance(greeting->text()), box->width());
    EXPECT_EQ(greeting->toolTip(), whole);
    EXPECT_EQ(greeting->accessibleName(), whole);
    Navigator::instance().pop();
}

TEST_F(HeadMenuTest, MenuSitsAtTheTopRightAndABarrierClickClosesIt)
{
    openHome();
    clickRow(feature(FeatureId::Exam).label);
    QWidget *menu = openMenu(this, currentPage());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Navigator::instance().topName(), HeadLogic::kMenuRoute);
    // The box slides in, so its position means nothing until the entrance has ended.
    ASSERT_TRUE(waitMenuEntrance(menu));
    auto *box = menu->findChild<QWidget *>(QStringLiteral("head_box"));
    ASSERT_NE(box, nullptr);
    const QWidget *host = Navigator::instance().host();
    const QRect placed(box->mapTo(host, QPoint(0, 0)), box->size());
    EXPECT_EQ(placed.width(), 200);
    EXPECT_EQ(placed.top(), 55);
    // QRect::right() is left + width - 1, hence the extra 1. In a host 1600 wide the box covers
    // 1390 to 1589, and 1600 - 1589 - 1 = 10.
    EXPECT_EQ(host->width() - placed.right() - 1, 10);
    EXPECT_TRUE(menu->rect().contains(QRect(box->mapTo(menu, QPoint(0, 0)), box->size()))) << "the box is drawn whole";
    EXPECT_TRUE(menu->findChild<QPushButton *>(QStringLiteral("logout_button"))->isVisible());
    EXPECT_TRUE(home->isVisible()) << "the frame stays drawn beneath the clear barrier";

    // The box takes up the right-hand 210 pixels of the host, margin included, so this point lands
    // on the barrier.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(waitUntil([this] { return Navigator::instance().topContent() == home.data(); },
                          "the barrier click to close the menu"));
}

TEST_F(HeadMenuTest, LogoutKeepsClassAndExamCodeAndEmptiesTokenAndUser)
{
    // Class 31 differs from storeRecord()'s default of 7, so a record rebuilt from defaults would
    // not pass for one that was kept.
    storeRecord(QStringLiteral("王五"), QStringLiteral("EX-9"), 31);
    openHome();
    clickRow(feature(FeatureId::Lecture).label);
    QWidget *menu = openMenu(this, currentPage());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitMenuEntrance(menu));
    click(menu->findChild<QPushButton *>(QStringLiteral("logout_button")));
    const QDateTime clickedAt = QDateTime::currentDateTime();
    // The record is saved some time after the click, so the test polls the store. An empty user
    // marks the save as done, and the other fields are read after that.
    ASSERT_TRUE(waitUntil([] { return LoginData::readStored().user.isEmpty(); }));
    const LoginData stored = run(LoginData::read());
    EXPECT_EQ(stored.token, QString());
    EXPECT_EQ(stored.user, QString());
    EXPECT_EQ(stored.classId, 31);
    EXPECT_EQ(stored.examCode, QStringLiteral("EX-9"));
    // The id and the note text are the fixed values that storeRecord() writes; the log-out must
    // leave them alone.
    EXPECT_EQ(stored.id, 42);
    EXPECT_EQ(stored.workContent, QStringLiteral("笔记"));
    ASSERT_TRUE(stored.expiryDate.has_value());
    // A day is 86400 seconds. The margin of 5 covers the time between the click's own clock
    // reading and clickedAt.
    EXPECT_NEAR(clickedAt.secsTo(*stored.expiryDate), 24 * 3600, 5);
    EXPECT_EQ(Navigator::instance().routeNames(),
              (QStringList{QStringLiteral("HomePage"), QStringLiteral("LoginPage")}))
        << "the login screen takes the menu's place; the frame stays beneath";
    EXPECT_FALSE(home->isVisible());
    EXPECT_FALSE(Registry::instance().find<LoginLogic>()->loggedIn());
}

TEST_F(HeadMenuTest, ANewLoginBuildsASecondFrameThatTakesOverTheSameTabs)
{
    openHome();
    clickRow(feature(FeatureId::Settings).label);
    clickRow(feature(FeatureId::Note).label);
    QWidget *notePage = currentPage();
    // A QPointer turns null if the frame is deleted, which lets the test prove below that it lives
    // on under the login screen.
    QPointer<HomePage> first = home;
    auto *tabLogic = tabs();
    QWidget *menu = openMenu(this, notePage);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitMenuEntrance(menu));
    click(menu->findChild<QPushButton *>(QStringLiteral("logout_button")));
    ASSERT_TRUE(waitUntil([] { return LoginData::readStored().user.isEmpty(); }));

    // The login screen logs in again and replaces itself with a new frame.
    ASSERT_EQ(Navigator::instance().topName(), QStringLiteral("LoginPage"));
    // The record is stored before the flag is raised, so a reload set off by the flag already
    // finds the new user.
    storeRecord(QStringLiteral("赵六"), QStringLiteral("B2"));
    Registry::instance().find<LoginLogic>()->loggedIn.set(true);
    openHome();
    ASSERT_NE(home.data(), first.data());
    ASSERT_FALSE(first.isNull()) << "the first frame stays in the route stack";
    EXPECT_FALSE(first->isVisible());
    // The same controller serves both frames, which is why the open tabs and their order outlast
    // the log-out.
    EXPECT_EQ(tabs(), tabLogic);
    EXPECT_EQ(
        tabNames(),
        (QStringList{QStringLiteral("数据分析"), feature(FeatureId::Settings).label, feature(FeatureId::Note).label}));
    EXPECT_EQ(currentPage(), notePage);
    EXPECT_TRUE(notePage->isVisible());
    // A widget has one parent at a time, so the pages and the sidebar have moved out of the first
    // frame into this one.
    EXPECT_TRUE(home->isAncestorOf(notePage)) << "the frame on screen shows the pages";
    EXPECT_TRUE(home->isAncestorOf(HomePage::sidebarPage()));
    EXPECT_TRUE(row(feature(FeatureId::Note).label)->isSelected());

    clickRow(feature(FeatureId::Settings).label);
    EXPECT_EQ(currentTitle(), feature(FeatureId::Settings).label);

    // The new user's name reaches the menu.
    ASSERT_TRUE(waitUntil([] {
        auto *logic = Registry::instance().find<HeadLogic>();
        // The controller may not exist yet and its record may not be read yet, so both are tested
        // before the name is compared.
        return logic && logic->loginData && logic->loginData->user == QStringLiteral("赵六");
    }));

    // When a frame goes while no other frame is on screen, its pages and the sidebar
    // are handed back, not deleted; the frame beneath shows them again later.
    QPointer<QWidget> settings = currentPage();
    QPointer<SidebarPage> sidebar = HomePage::sidebarPage();
    // The id is taken while the second frame is on top; once the login screen covers it, only the
    // id can pick it out for removal.
    const int secondFrame = Navigator::instance().topId();
    Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
    Navigator::instance().removeRoute(secondFrame);
    // Runs the pending deleteLater() calls now. Without this the frame might still exist, and the
    // checks that its pages survive would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(settings.isNull());
    ASSERT_FALSE(sidebar.isNull());
    // Having no parent is what keeps them alive: Qt deletes a widget's children along with it.
    EXPECT_EQ(settings->parent(), nullptr);
    EXPECT_EQ(sidebar->parent(), nullptr);
    // With the second frame removed, the login screen lies directly on the first frame, so one pop
    // uncovers it.
    Navigator::instance().pop();
    ASSERT_TRUE(waitUntil([&] { return Navigator::instance().topContent() == first.data() && first->isVisible(); },
                          "the first frame on top again"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isAncestorOf(settings));
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(first->isAncestorOf(sidebar));
    EXPECT_TRUE(sidebar->isVisible());
}

TEST_F(HeadMenuTest, HeadControllerFollowsTheLoginControllerOfTheNextScreen)
{
    // The login screen registers the login controller; the frame that replaces it
    // creates the head controller, which must not keep a controller that is gone.
    auto &nav = Navigator::instance();
    // Takes the place of the fixture's plain label page: this builder also registers a login
    // controller, whose lifetime the test follows.
    nav.registerNamed(QStringLiteral("LoginPage"), [] {
        Registry::instance().put<LoginLogic>();
        return new QLabel(QStringLiteral("登录"));
    });
    // The window is built by hand because openHome() would go straight to the home frame. It finds
    // this window later and replaces the login route in it.
    window = std::make_unique<AppWindow>();
    window->prepare(QSize(1600, 900));
    window->show();
    nav.replaceNamed(QStringLiteral("LoginPage"));
    QPointer<LoginLogic> loginScreens = Registry::instance().find<LoginLogic>();
    ASSERT_FALSE(loginScreens.isNull());
    openHome();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return loginScreens.isNull(); }, "the login screen's controller to go with it"))
        << "removed with the login screen";
    // A study page with a header makes the head controller when its tab first shows.
    clickRow(feature(FeatureId::Psychology).label);
    ASSERT_TRUE(waitUntil([] { return Registry::instance().find<HeadLogic>() != nullptr; },
                          "the psychology page's head controller"));
    auto *head = Registry::instance().find<HeadLogic>();
    ASSERT_NE(head, nullptr);
    ASSERT_FALSE(head->loginLogic.isNull());
    // Being non-null is not enough: the head controller must hold the very instance that the
    // registry hands out now.
    EXPECT_EQ(head->loginLogic.data(), Registry::instance().find<LoginLogic>());

    storeRecord(QStringLiteral("钱七"), QStringLiteral("C3"));
    // Raising the flag on the controller that the head holds must make it load the new record,
    // which shows that the two are really connected.
    head->loginLogic->loggedIn.set(true);
    EXPECT_TRUE(waitUntil([head] { return head->loginData && head->loginData->user == QStringLiteral("钱七"); }));

    clickRow(feature(FeatureId::UserGuide).label);
    QWidget *menu = openMenu(this, currentPage());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitMenuEntrance(menu));
    click(menu->findChild<QPushButton *>(QStringLiteral("logout_button")));
    EXPECT_TRUE(waitUntil([] { return LoginData::readStored().user.isEmpty(); }));
    EXPECT_EQ(nav.topName(), QStringLiteral("LoginPage"));
}

TEST_F(HeadMenuTest, MenuShowsProgressUntilTheRecordIsRead)
{
    openHome();
    auto *logic = Registry::instance().put<HeadLogic>();
    // The first read has to finish before the reset below; one that ended later would fill the
    // record again and hide the progress state.
    ASSERT_TRUE(waitUntil([logic] { return logic->loginData.has_value(); }));
    logic->loginData.reset();
    // Built directly on the stack, without a route, so the test decides when the record arrives.
    HeadMenu menu(logic);
    EXPECT_NE(menu.findChild<QWidget *>(QStringLiteral("head_progress")), nullptr);
    EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("greeting")), nullptr);
    run(logic->refreshUserData());
    // The same menu object must swap its progress for the greeting once the record is there; it is
    // not opened again.
    ASSERT_TRUE(waitUntil([&] { return menu.findChild<QLabel *>(QStringLiteral("greeting")) != nullptr; },
                          "the menu to show its greeting"));
    auto *greeting = menu.findChild<QLabel *>(QStringLiteral("greeting"));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->text(), QStringLiteral("你好，张三"));
}

} // namespace
