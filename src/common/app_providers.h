#pragma once
#include "screen_adapter.h"

#include <qcoro/qcorotask.h>

// The app-wide holder of the screen adapter; screens read it from here.
class AppProviders
{
public:
    static AppProviders &instance();
    ScreenAdapter &screenAdapter = ScreenAdapter::instance();

    // Chooses the design size for the measured screen and stores it in the adapter.
    QCoro::Task<> initialize(double screenWidth, double screenHeight);

private:
    AppProviders() = default;
};

// Short form used by views.
inline ScreenAdapter &adapter()
{
    return AppProviders::instance().screenAdapter;
}
