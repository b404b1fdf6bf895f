/*
 * Checks the Navigator's stack of pages and dialogs: what push, replace and pop leave on it, which
 * routes are visible, and how a dialog closes and hands back its result. Tests push small labels
 * through builder functions and then read route names, depth or the content widget found by the id
 * that push returned. The Navigator is one shared instance, so it is attached to a fresh window
 * before each test and reset after it. Posted events are processed before visibility is read or
 * input is sent.
 */
#include "../support/test_util.h"
#include "gui/navigator.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {
struct NavigatorTest : ::testing::Test
{
    QWidget window;
    void SetUp() override
    {
        window.resize(800, 600);
        Navigator::instance().attach(&window);
        // A child widget counts as visible only while its window is shown, so the visibility
        // checks need this.
        window.show();
    }
    void TearDown() override { Navigator::instance().reset(); }

    // Built without a parent: the navigator places it in its own widgets.
    static QWidget *page(const QString &name)
    {
        auto *w = new QLabel(name);
        w->setObjectName(name);
        return w;
    }
};
} // namespace

TEST_F(NavigatorTest, PushReplaceAndPopKeepAStack)
{
    auto &nav = Navigator::instance();
    nav.push([] { return page(QStringLiteral("A")); }, {QStringLiteral("A")});
    nav.push([] { return page(QStringLiteral("B")); }, {QStringLiteral("B")});
    // Takes the place of B alone, so the stack goes from A, B to A, C, and the pop then leaves A.
    nav.replace([] { return page(QStringLiteral("C")); }, {QStringLiteral("C")});
    EXPECT_EQ(nav.routeNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    nav.pop();
    EXPECT_EQ(nav.routeNames(), QStringList{QStringLiteral("A")});
}

TEST_F(NavigatorTest, OnlyTheTopPageAndDialogsAboveItAreVisible)
{
    auto &nav = Navigator::instance();
    const int a = nav.push([] { return page(QStringLiteral("A")); }, {QStringLiteral("A")});
    const int b = nav.push([] { return page(QStringLiteral("B")); }, {QStringLiteral("B")});
    RouteOptions dialog{QStringLiteral("D"), RouteKind::Dialog};
    const int d = nav.push([] { return page(QStringLiteral("D")); }, dialog);
    QCoreApplication::processEvents();
    EXPECT_FALSE(nav.content(a)->isVisible());
    EXPECT_TRUE(nav.content(b)->isVisible()) << "the page beneath a dialog stays drawn";
    EXPECT_TRUE(nav.content(d)->isVisible());
}

TEST_F(NavigatorTest, ADialogRouteCanBeReplacedByAPage)
{
    auto &nav = Navigator::instance();
    const int home = nav.push([] { return page(QStringLiteral("Home")); }, {QStringLiteral("Home")});
    nav.push([] { return page(QStringLiteral("Menu")); }, {QStringLiteral("Menu"), RouteKind::Dialog});
    // Replaces just the top route, the Menu dialog, so Home, Menu becomes Home, Login.
    nav.replace([] { return page(QStringLiteral("Login")); }, {QStringLiteral("Login")});
    QCoreApplication::processEvents();
    EXPECT_EQ(nav.routeNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Login")}));
    EXPECT_TRUE(nav.contains(home));
    EXPECT_FALSE(nav.content(home)->isVisible()) << "the home frame stays beneath, hidden";
}

TEST_F(NavigatorTest, BarrierClickClosesOnlyDismissibleDialogs)
{
    auto &nav = Navigator::instance();
    nav.push([] { return page(QStringLiteral("Home")); }, {QStringLiteral("Home")});
    struct Case
    {
        bool dismissible;
        // Counts Home too: 1 means the dialog closed, 2 that it is still open.
        int depthAfterClick;
    };
    for (const Case &c : {Case{true, 1}, Case{false, 2}}) {
        RouteOptions o{QStringLiteral("D"), RouteKind::Dialog};
        o.barrierDismissible = c.dismissible;
        const int id = nav.push(
            [] {
                auto *w = page(QStringLiteral("D"));
                // Much smaller than the 800 by 600 window, leaving barrier around it to click.
                w->setFixedSize(100, 100);
                return w;
            },
            o);
        QCoreApplication::processEvents();
        QWidget *barrier = nav.content(id)->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(nav.depth(), c.depthAfterClick) << "dismissible=" << c.dismissible;
        // The dialog that refused the click is popped here, so that a following round would start
        // from Home alone.
        if (nav.depth() == 2)
            nav.pop();
    }
}

TEST_F(NavigatorTest, EscapeAsksTheDialogWhichMayRefuse)
{
    auto &nav = Navigator::instance();
    nav.push([] { return page(QStringLiteral("Home")); }, {QStringLiteral("Home")});
    int asked = 0;
    RouteOptions o{QStringLiteral("Update"), RouteKind::Dialog};
    o.barrierDismissible = false;
    o.onWillPop = [&] {
        ++asked;
        // False refuses the closing, so the route must still be there after exactly one question.
        return false;
    };
    const int id = nav.push([] { return page(QStringLiteral("Update")); }, o);
    QCoreApplication::processEvents();
    QTest::keyClick(nav.content(id), Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(nav.contains(id));

    // Lies above the Update dialog, which is still open, and has no onWillPop to refuse.
    const int plain =
        nav.push([] { return page(QStringLiteral("Plain")); }, {QStringLiteral("Plain"), RouteKind::Dialog});
    QCoreApplication::processEvents();
    QTest::keyClick(nav.content(plain), Qt::Key_Escape);
    EXPECT_FALSE(nav.contains(plain)) << "an ordinary dialog closes on escape";
}

TEST_F(NavigatorTest, ShowDialogYieldsTheResultWhenClosed)
{
    // Each closing resumes the waiting caller, also when the routes' deferred
    // deletions are flushed before the event loop runs again (as a teardown does).
    const struct
    {
        const char *how;
        std::function<void(Navigator &)> close;
        QVariant expected;
    } cases[] = {
        {"popped with a result", [](Navigator &nav) { nav.pop(42); }, 42},
        {"all routes removed, deletions flushed at once",
         [](Navigator &nav) {
             nav.reset();
             // Delivers the pending deleteLater calls of all objects now, so the route's widgets
             // go before the waiting caller has had a turn of the event loop.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        auto &nav = Navigator::instance();
        nav.push([] { return page(QStringLiteral("Home")); }, {QStringLiteral("Home")});
        // A marker for "never assigned": the reset case expects an empty QVariant, whose text is
        // "", and that must differ from no result at all.
        QVariant result = QStringLiteral("unset");
        bool done = false;
        // The coroutine reaches its captures through this lambda object, so it is kept in a
        // variable that outlives the wait; a temporary would leave them dangling.
        auto task = [&]() -> QCoro::Task<> {
            result = co_await nav.showDialog([] { return page(QStringLiteral("Ask")); }, {QStringLiteral("Ask")});
            done = true;
        };
        // Runs at once up to the co_await and returns here with the dialog open, so done is still
        // false.
        task();
        EXPECT_FALSE(done);
        c.close(nav);
        EXPECT_TRUE(waitUntil([&] { return done; }));
        EXPECT_EQ(result.toString().toStdString(), c.expected.toString().toStdString());
        // Popping the dialog leaves Home on the stack; the next case must start empty.
        nav.reset();
    }
}

TEST_F(NavigatorTest, PreventDuplicatesIgnoresARouteAlreadyOnTop)
{
    auto &nav = Navigator::instance();
    nav.registerNamed(QStringLiteral("LoginPage"), [] { return page(QStringLiteral("LoginPage")); });
    RouteOptions o;
    o.preventDuplicates = true;
    EXPECT_GT(nav.pushNamed(QStringLiteral("LoginPage"), o), 0);
    // The refused push gives -1 instead of a route id and adds nothing, so the depth of 2 at the
    // end comes from the first and third calls.
    EXPECT_EQ(nav.pushNamed(QStringLiteral("LoginPage"), o), -1);
    EXPECT_GT(nav.pushNamed(QStringLiteral("LoginPage")), 0) << "without the option a second one is pushed";
    EXPECT_EQ(nav.depth(), 2);
}
