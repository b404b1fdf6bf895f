/*
 * Takes the screen size from the caller, lets the shared adapter choose the design size, stores
 * that choice in it and logs both; nothing is awaited, so the work is done without a suspension.
 */
#include "app_providers.h"

#include "toolkit/console.h"
#include "toolkit/number_format.h"

AppProviders &AppProviders::instance()
{
    static AppProviders providers;
    return providers;
}

QCoro::Task<> AppProviders::initialize(double screenWidth, double screenHeight)
{
    const ScreenSize chosen = screenAdapter.getSuitableSize(screenWidth, screenHeight);
    screenAdapter.currentSize.set(chosen);
    console(QStringLiteral("AppProviders - 屏幕适配初始化: 实际屏幕尺寸 %1x%2")
                .arg(formatDouble(screenWidth), formatDouble(screenHeight)));
    console(QStringLiteral("AppProviders - 选择的适配尺寸: %1x%2 (%3)")
                .arg(formatDouble(chosen.width), formatDouble(chosen.height), chosen.label));
    co_return;
}
