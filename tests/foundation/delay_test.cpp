/*
 * Checks two promises of the delayed call: a delay of zero still waits for the running event to
 * finish, and deleting the context object cancels the action.
 */
#include "../support/test_util.h"
#include "ex/ex_int.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(Delay, ZeroRunsAfterTheCurrentEventNotAtOnce)
{
    QStringList order;
    QTimer::singleShot(0, [&] {
        toDelay(0, [&] { order << QStringLiteral("delayed"); });
        order << QStringLiteral("rest of the event");
    });
    EXPECT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("rest of the event"), QStringLiteral("delayed")}));
}

TEST(Delay, ContextGoneMeansNothingRuns)
{
    bool ran = false;
    auto *context = new QObject;
    toDelay(10, context, [&] { ran = true; });
    delete context;
    // The quiet period of 40 outlasts the delay of 10, so an action that survived its context
    // would have shown itself by then.
    EXPECT_TRUE(expectQuiet(
        "the delayed action of a deleted context", [&] { return ran; }, 40));
    EXPECT_FALSE(ran);
}
