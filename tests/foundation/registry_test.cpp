/*
 * Checks that the controller registry hands out one instance per type and tag, and that a
 * controller is closed together with the route it was registered under. The fixture attaches the
 * navigator singleton to a plain widget; the tests register controllers inside or outside page
 * builders and then pop or replace routes. Two counters shared by the tests record the start and
 * close hooks, which shows when a controller began and ended.
 */
#include "gui/navigator.h"
#include "toolkit/registry.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Kept outside the controller, so the counts can still be read after the registry has disposed of
// it. They outlive a single test, which is why SetUp sets them back to zero.
int inits = 0;
int closes = 0;

class CounterLogic : public Controller
{
public:
    void onInit() override { ++inits; }
    void onClose() override { ++closes; }
};

class OtherLogic : public Controller
{ };

struct RegistryTest : ::testing::Test
{
    QWidget host;
    void SetUp() override
    {
        inits = closes = 0;
        host.resize(800, 600);
        Navigator::instance().attach(&host);
    }
    void TearDown() override
    {
        // TearDown runs while host is still alive, so the navigator is reset before the widget it
        // was attached to is destroyed.
        Navigator::instance().reset();
        Registry::instance().clear();
    }
};
} // namespace

TEST_F(RegistryTest, PutCreatesOnceAndRunsStartHookOnce)
{
    auto *a = Registry::instance().put<CounterLogic>();
    auto *b = Registry::instance().put<CounterLogic>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(Registry::instance().find<CounterLogic>(), a);
    EXPECT_EQ(Registry::instance().find<OtherLogic>(), nullptr);
}

TEST_F(RegistryTest, TagsKeepSeparateControllersOfOneType)
{
    auto *plain = Registry::instance().put<CounterLogic>();
    auto *tagged = Registry::instance().put<CounterLogic>(QStringLiteral("lecture_pagination"));
    EXPECT_NE(plain, tagged);
    EXPECT_EQ(Registry::instance().find<CounterLogic>(QStringLiteral("lecture_pagination")), tagged);
}

TEST_F(RegistryTest, RemovingTheRouteThatRegisteredAControllerDisposesIt)
{
    auto &nav = Navigator::instance();
    nav.push([] { return new QWidget; }, {QStringLiteral("Base")});
    CounterLogic *owned = nullptr;
    // The builder registers the controller while push is still running; it must belong to the new
    // page and not to Base, which was on top until then.
    const int page = nav.push(
        [&] {
            owned = Registry::instance().put<CounterLogic>();
            return new QWidget;
        },
        {QStringLiteral("Page")});
    ASSERT_NE(owned, nullptr);
    // A controller created while the base route is on top belongs to it instead.
    nav.pop();
    EXPECT_FALSE(nav.contains(page));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Registry::instance().find<CounterLogic>(), nullptr);

    // The first instance was disposed with its page, so put builds a new one and inits goes from 1
    // to 2.
    auto *again = Registry::instance().put<CounterLogic>();
    EXPECT_EQ(inits, 2);
    nav.push([] { return new QWidget; }, {QStringLiteral("Over")});
    nav.pop();
    EXPECT_EQ(Registry::instance().find<CounterLogic>(), again) << "owned by Base, which stays";
}

TEST_F(RegistryTest, ReplacedRouteDisposesItsControllersButNotEarlierOnes)
{
    auto &nav = Navigator::instance();
    nav.push(
        [] {
            Registry::instance().put<OtherLogic>();
            return new QWidget;
        },
        {QStringLiteral("Home")});
    nav.push([] { return new QWidget; }, {QStringLiteral("Menu"), RouteKind::Dialog});
    nav.replace(
        [] {
            Registry::instance().put<CounterLogic>();
            return new QWidget;
        },
        {QStringLiteral("Login")});
    EXPECT_EQ(nav.routeNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Login")}));
    EXPECT_NE(Registry::instance().find<OtherLogic>(), nullptr);
    // Only CounterLogic counts its closing, so the survival of OtherLogic, registered by Home's
    // builder, is checked through find.
    nav.pop();
    EXPECT_EQ(closes, 1);
    EXPECT_NE(Registry::instance().find<OtherLogic>(), nullptr);
}

TEST_F(RegistryTest, AScreenReplacedByOneOfItsKindStartsWithAFreshController)
{
    auto &nav = Navigator::instance();
    nav.push([] { return new QWidget; }, {QStringLiteral("Launch")});
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<CounterLogic> first;
    QPointer<CounterLogic> second;
    nav.push(
        [&] {
            first = Registry::instance().put<CounterLogic>();
            return new QWidget;
        },
        {QStringLiteral("Login")});
    nav.replace(
        [&] {
            // The old screen's controller is closed before this one is built.
            EXPECT_EQ(closes, 1);
            second = Registry::instance().put<CounterLogic>();
            return new QWidget;
        },
        {QStringLiteral("Login")});
    // No event loop runs in this test, so deferred deletions are carried out by hand before first
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull()) << "the new screen's controller lives on";
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(Registry::instance().find<CounterLogic>(), second.data());
    nav.pop();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(nav.routeNames(), QStringList{QStringLiteral("Launch")});
}
