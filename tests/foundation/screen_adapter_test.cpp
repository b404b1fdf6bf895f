/*
 * Checks how a screen size leads to a layout size, and how lengths are then scaled to that layout.
 * The adapter picks an option and prints its decision, the providers store the pick in
 * currentSize, and the conversion methods read currentSize. That value lives in a singleton, so a
 * conversion test sets it first. The number formatting test at the end covers the one-decimal
 * form.
 */
#include "../support/test_util.h"
#include "common/app_providers.h"
#include "theme/theme_util.h"
#include "toolkit/number_format.h"

#include <gtest/gtest.h>

TEST(ScreenAdapter, ChoosesTheLargestOptionStrictlyInsideTheScreen)
{
    struct Case
    {
        double w, h;
        const char *label;
    };
    // Both sides must be strictly smaller than the screen. A 1920x1080 screen therefore gets
    // medium (1600x900), since large is itself 1920x1080, and half a pixel more on each side is
    // enough for large. 2560x1080 fails large on height alone, and 1000x2000 fits nothing, so it
    // falls back to small.
    const Case cases[] = {{1920, 1080, "medium"}, {2560, 1440, "large"}, {1920.5, 1080.5, "large"},
                          {1366, 768, "small"},   {1280, 720, "small"},  {2560, 1080, "medium"},
                          {1000, 2000, "small"}};
    for (const Case &c : cases)
        EXPECT_EQ(ScreenAdapter::instance().getSuitableSize(c.w, c.h).label, QString::fromLatin1(c.label))
            << c.w << "x" << c.h;
}

TEST(ScreenAdapter, PrintsItsChoiceAndTheFallback)
{
    ConsoleCapture console;
    ScreenAdapter::instance().getSuitableSize(1920, 1080);
    // The screen equals the smallest option, so nothing fits strictly inside and the fallback line
    // is printed instead of a choice.
    ScreenAdapter::instance().getSuitableSize(1280, 720);
    EXPECT_EQ(
        console.lines(),
        (QStringList{QStringLiteral("判断屏幕尺寸: 1920.0x1080.0"), QStringLiteral("选择尺寸: 1600.0x900.0 (medium)"),
                     QStringLiteral("判断屏幕尺寸: 1280.0x720.0"),
                     QStringLiteral("没有合适的尺寸选项，使用最小尺寸: 1280.0x720.0")}));
}

TEST(ScreenAdapter, ConversionsFollowTheChosenSize)
{
    auto &a = ScreenAdapter::instance();
    // Small is 1280x720 against medium's 1600x900, a factor of 0.8 on both axes: 300 becomes 240
    // and 50 becomes 40. Medium is the reference, so its conversions return their input.
    a.currentSize.set(ScreenSize::small());
    EXPECT_DOUBLE_EQ(a.getAdaptiveWidth(300), 240);
    EXPECT_DOUBLE_EQ(a.getAdaptiveHeight(50), 40);
    EXPECT_NEAR(a.getAdaptiveFontSize(32), 25.6, 1e-9);
    EXPECT_NEAR(a.getAdaptiveIconSize(24), 19.2, 1e-9);
    EXPECT_NEAR(ThemeUtil::height(), 9.6, 1e-9);
    EXPECT_NEAR(ThemeUtil::width(), 9.6, 1e-9);
    a.currentSize.set(ScreenSize::medium());
    for (double v : {0.0, 1.0, 13.5, 1440.0}) {
        EXPECT_DOUBLE_EQ(a.getAdaptiveWidth(v), v);
        EXPECT_DOUBLE_EQ(a.getAdaptiveHeight(v), v);
        EXPECT_DOUBLE_EQ(a.getAdaptiveFontSize(v), v);
    }
}

TEST(ScreenAdapter, ProvidersStoreTheChoiceAndPrintBothLines)
{
    ConsoleCapture console;
    run(AppProviders::instance().initialize(2560, 1440));
    EXPECT_EQ(adapter().currentSize().label, QStringLiteral("large"));
    EXPECT_TRUE(console.contains(QStringLiteral("AppProviders - 屏幕适配初始化: 实际屏幕尺寸 2560.0x1440.0")));
    EXPECT_TRUE(console.contains(QStringLiteral("AppProviders - 选择的适配尺寸: 1920.0x1080.0 (large)")));
}

TEST(NumberFormat, ShortestFormWithAtLeastOneDecimal)
{
    EXPECT_EQ(formatDouble(1920), QStringLiteral("1920.0"));
    EXPECT_EQ(formatDouble(1920.5), QStringLiteral("1920.5"));
    EXPECT_EQ(formatDouble(25.6), QStringLiteral("25.6"));
    EXPECT_EQ(formatDouble(0), QStringLiteral("0.0"));
}
