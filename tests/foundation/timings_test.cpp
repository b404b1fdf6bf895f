// The one way tests shorten the program's timings.
#include "toolkit/timings.h"

#include <gtest/gtest.h>

TEST(TimingsOverride, NestedOverridesEachGiveBackWhatWasInForceBeforeThem)
{
    // A default-constructed Timings carries the real values and is untouched by overrides, so it
    // serves as the yardstick throughout.
    const Timings real;
    ASSERT_EQ(timings().interview.drawMs, real.interview.drawMs) << "no earlier test left a shortened value";
    {
        TimingsOverride outer;
        outer->interview.drawMs = 5;
        {
            TimingsOverride inner;
            EXPECT_EQ(timings().interview.drawMs, 5) << "an override starts from the values in force";
            inner->interview.drawMs = 1;
            // Changed in the inner scope only, so on leaving it hintMs returns to the real value
            // while drawMs returns to the outer 5.
            inner->toast.hintMs = 7;
            EXPECT_EQ(timings().interview.drawMs, 1);
            EXPECT_EQ(timings().toast.hintMs, 7);
        }
        EXPECT_EQ(timings().interview.drawMs, 5) << "the outer scope's value, not the real one";
        EXPECT_EQ(timings().toast.hintMs, real.toast.hintMs);
    }
    EXPECT_EQ(timings().interview.drawMs, real.interview.drawMs);
    EXPECT_EQ(timings().toast.hintMs, real.toast.hintMs);
}
