// The home session: one feature table read by the sidebar, the cards and the tabs;
// pages made when their tab first opens; a session per student.
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/head/logic.h"
#include "app/home/home_session.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/system/analysis/feature_section.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "common/student_session.h"
#include "ex/ex_anim.h"
#include "gui/elided_label.h"
#include "gui/navigator.h"
#include "home_fixture.h"
#include "toolkit/registry.h"

#include <QLabel>

namespace {

using HomeSessionStudentsTest = HomeFrameTest;

const Feature &settingsTool()
{
    return feature(FeatureId::Settings);
}

TEST_F(HomeSessionStudentsTest, TheSidebarAndTheCardsShowTheFeatureTable)
{
    openHome();
    const QList<SidebarRow *> rows = HomePage::sidebarPage()->rows();
    ASSERT_EQ(rows.size(), features().size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Feature &tool = features().at(i);
        SCOPED_TRACE(tool.label.toStdString());
        EXPECT_EQ(rows[i]->label()->text(), tool.label);
        EXPECT_EQ(rows[i]->entry()->icon, tool.icon);
        EXPECT_EQ(rows[i]->icon()->color(), tool.tint);
    }
    for (const LandingCard &card : landingCards()) {
        SCOPED_TRACE(card.name);
        auto *widget = home->findChild<FeatureCard *>(QStringLiteral("feature_card_%1").arg(QLatin1String(card.name)));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->titleLabel()->text(), card.tool().label);
    }
}

TEST_F(HomeSessionStudentsTest, APageIsMadeWhenItsTabFirstOpens)
{
    openHome();
    for (const SidebarTreePtr &entry : SidebarLogic::treeList())
        EXPECT_EQ(entry->page, nullptr) << entry->name.toStdString() << " made before it was opened";
    clickRow(settingsTool().label);
    ASSERT_TRUE(waitUntil([this] { return tabNames().size() == 2; }, "the settings tab open"));
    for (const SidebarTreePtr &entry : SidebarLogic::treeList()) {
        if (entry->name == settingsTool().label)
            EXPECT_NE(entry->page, nullptr);
        else
            EXPECT_EQ(entry->page, nullptr) << entry->name.toStdString() << " made with another tab";
    }
    EXPECT_EQ(currentPage(), SidebarLogic::treeList()[6]->page.data());
}

TEST_F(HomeSessionStudentsTest, TheSameStudentKeepsTheSessionAnotherStudentStartsClean)
{
    openHome();
    clickRow(settingsTool().label);
    ASSERT_TRUE(waitUntil([this] { return tabNames().size() == 2; }, "the settings tab open"));
    HomeSession *first = HomeSession::existing();
    QPointer<QWidget> settingsPage = currentPage();
    QPointer<SidebarPage> firstSidebar = HomePage::sidebarPage();

    struct Step
    {
        const char *what;
        qint64 previous, next;
        bool sameSession;
    } steps[] = {
        {"the same student logs in again", 42, 42, true},
        {"another student logs in", 42, 43, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // The frame goes (a log-out), the session stays until the next login decides.
        Navigator::instance().reset();
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudentSession::instance().loggedIn(s.previous, s.next);
        storeRecord(QStringLiteral("张三"), QStringLiteral("13800001111"));
        openHome();
        if (s.sameSession) {
            EXPECT_EQ(HomeSession::existing(), first);
            EXPECT_EQ(tabNames(), (QStringList{kLandingLabel, settingsTool().label}));
            EXPECT_EQ(currentPage(), settingsPage.data()) << "the student's open tab and its page";
            EXPECT_EQ(HomePage::sidebarPage(), firstSidebar.data());
        } else {
            EXPECT_EQ(tabNames(), QStringList{kLandingLabel});
            EXPECT_FALSE(firstSidebar) << "the earlier student's sidebar";
            // The page's deletion is posted (as a turn of the program's loop delivers it).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(settingsPage) << "the earlier student's settings page";
            for (const SidebarTreePtr &entry : SidebarLogic::treeList())
                EXPECT_EQ(entry->page, nullptr) << entry->name.toStdString();
        }
        // The page shown is the tab of the selected entry (the landing tab has no row).
        const TabBarLogic *bar = tabs();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->tabs.at(bar->currentIndex())->name, SidebarLogic::selectName()());
        for (SidebarRow *r : HomePage::sidebarPage()->rows())
            EXPECT_EQ(r->isSelected(), r->entry()->name == SidebarLogic::selectName()())
                << r->entry()->name.toStdString();
    }
}

// The login screen builds a session for nobody while the student types; the next
// student to sign in takes it, and it is theirs alone: it never outlives a change
// of student, and it never replaces the session of a student who logged out.
TEST_F(HomeSessionStudentsTest, ASessionPreparedBeforeTheLoginBelongsToTheNextStudentOnly)
{
    auto greets = [](const QString &name) {
        auto *logic = Registry::instance().find<HeadLogic>();
        return logic && logic->loginData && logic->loginData->user == name;
    };
    auto logOut = [] {
        Navigator::instance().reset();
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudentSession::instance().loggedOut();
    };

    ASSERT_EQ(HomeSession::existing(), nullptr);
    HomeSession::prepare();
    HomeSession *prepared = HomeSession::existing();
    ASSERT_NE(prepared, nullptr);
    QPointer<SidebarPage> preparedSidebar = prepared->sidebar();
    EXPECT_FALSE(preparedSidebar->isVisible()) << "shown before anyone signed in";
    HomeSession::prepare();
    EXPECT_EQ(HomeSession::existing(), prepared) << "prepared twice";

    // The first login of the run: a new student number, the prepared session theirs.
    StudentSession::instance().loggedIn(0, 42);
    storeRecord(QStringLiteral("张三"), QStringLiteral("13800001111"));
    openHome();
    EXPECT_EQ(HomeSession::existing(), prepared);
    EXPECT_EQ(HomePage::sidebarPage(), preparedSidebar.data());
    EXPECT_TRUE(home->isAncestorOf(preparedSidebar));
    EXPECT_EQ(tabNames(), QStringList{kLandingLabel});
    ASSERT_EQ(HomePage::sidebarPage()->rows().size(), features().size());
    clickRow(settingsTool().label);
    ASSERT_TRUE(waitUntil([this] { return tabNames().size() == 2; }, "the settings tab open"));
    QPointer<QWidget> firstSettings = currentPage();
    clickRow(feature(FeatureId::UserGuide).label);
    ASSERT_TRUE(waitUntil([&] { return greets(QStringLiteral("张三")); }, "the first student greeted"));

    // A log-out: the login screen prepares again, which leaves the student's session.
    logOut();
    HomeSession::prepare();
    EXPECT_EQ(HomeSession::existing(), prepared) << "the student's tabs replaced by a prepared session";

    // Another student: a session of their own, nothing of the first.
    StudentSession::instance().loggedIn(42, 43);
    storeRecord(QStringLiteral("李四"), QStringLiteral("13800002222"));
    openHome();
    EXPECT_EQ(tabNames(), QStringList{kLandingLabel});
    EXPECT_FALSE(preparedSidebar) << "the first student's sidebar";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(firstSettings) << "the first student's settings page";
    clickRow(feature(FeatureId::UserGuide).label);
    ASSERT_TRUE(waitUntil([&] { return greets(QStringLiteral("李四")); }, "the second student greeted"));

    // Once no session is held, a prepared one goes to whoever signs in next, even the
    // student of the stored record again (whose number then does not change)...
    logOut();
    HomeSession::end();
    HomeSession::prepare();
    prepared = HomeSession::existing();
    QPointer<HomeSession> held(prepared);
    StudentSession::instance().loggedIn(43, 43);
    openHome();
    EXPECT_EQ(HomeSession::existing(), prepared);
    EXPECT_EQ(tabNames(), QStringList{kLandingLabel});
    clickRow(feature(FeatureId::UserGuide).label);
    ASSERT_TRUE(waitUntil([&] { return greets(QStringLiteral("李四")); }, "the same student greeted again"));
    ASSERT_TRUE(waitUntil([this] { return tabNames().size() == 2; }, "the user guide's tab open"));

    // ...and it is theirs from then on: the next student does not inherit it.
    logOut();
    StudentSession::instance().loggedIn(43, 44);
    storeRecord(QStringLiteral("王五"), QStringLiteral("13800003333"));
    openHome();
    EXPECT_TRUE(held.isNull()) << "the previous student's session";
    EXPECT_EQ(tabNames(), QStringList{kLandingLabel}) << "the previous student's tabs";
    clickRow(feature(FeatureId::UserGuide).label);
    ASSERT_TRUE(waitUntil([&] { return greets(QStringLiteral("王五")); }, "the third student greeted"));
}

} // namespace
