/*
 * Picks a design size for a screen from the listed options and scales lengths given for 1600 × 900
 * to the current one. getSuitableSize() only returns its choice; the scaling methods read
 * currentSize on each call, so a choice takes effect once it is stored there.
 */
#include "screen_adapter.h"

#include "toolkit/console.h"
#include "toolkit/number_format.h"

#include <QHash>

size_t qHash(const ScreenSize &size, size_t seed)
{
    // Hashes the same fields that operator== compares, so equal sizes hash alike.
    return qHashMulti(seed, size.width, size.height, size.label);
}

ScreenAdapter &ScreenAdapter::instance()
{
    static ScreenAdapter adapter;
    return adapter;
}

ScreenSize ScreenAdapter::getSuitableSize(double screenWidth, double screenHeight) const
{
    console(QStringLiteral("判断屏幕尺寸: %1x%2").arg(formatDouble(screenWidth), formatDouble(screenHeight)));
    bool found = false;
    ScreenSize best;
    for (const ScreenSize &option : ScreenSize::options()) {
        // Strictly smaller on both axes: a 1920 × 1080 screen rules out large and gets 1600 × 900.
        if (!(option.width < screenWidth && option.height < screenHeight))
            continue;
        // The later candidate wins a tie of areas.
        if (!found || option.width * option.height >= best.width * best.height)
            best = option;
        found = true;
    }
    if (found) {
        console(QStringLiteral("选择尺寸: %1x%2 (%3)")
                    .arg(formatDouble(best.width), formatDouble(best.height), best.label));
        return best;
    }
    ScreenSize smallest = ScreenSize::small();
    console(QStringLiteral("没有合适的尺寸选项，使用最小尺寸: %1x%2")
                .arg(formatDouble(smallest.width), formatDouble(smallest.height)));
    return smallest;
}

double ScreenAdapter::getAdaptiveWidth(double v) const
{
    // At a current width of 1280, v = 100 gives 100 * 1280 / 1600 = 80.
    return v * currentSize().width / 1600;
}

double ScreenAdapter::getAdaptiveHeight(double v) const
{
    return v * currentSize().height / 900;
}

double ScreenAdapter::getAdaptiveFontSize(double v) const
{
    return v * (currentSize().width / 1600);
}

double ScreenAdapter::getAdaptiveIconSize(int v) const
{
    return v * (currentSize().width / 1600);
}
