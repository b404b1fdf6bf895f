#pragma once
// The probes' way to the home frame: the login stored as the login screen stores it
// (TESSARY_BENCH_TOKEN and the student's fields from the environment), then the
// client's own start-up, awaited until the home frame has drawn its watermark.
#include "app/app_window.h"
#include "app/home/view.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "component/watermark/watermark_widget.h"
#include "deploy_settings.h"
#include "gui/fonts.h"
#include "gui/navigator.h"
#include "probe_util.h"
#include "startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

[[noreturn]] inline void fail(const char *what)
{
    std::printf("error %s\n", what);
    std::fflush(stdout);
    std::_Exit(2);
}

// Stores the login record the way the login screen does.
inline void storeLogin()
{
    bool done = false, failed = false;
    auto save = [&]() -> QCoro::Task<> {
        try {
            co_await LoginData::easySave([](LoginData &r) {
                r.token = qEnvironmentVariable("TESSARY_BENCH_TOKEN");
                r.user = qEnvironmentVariable("TESSARY_BENCH_USER");
                r.examCode = qEnvironmentVariable("TESSARY_BENCH_EXAM_CODE");
                r.id = qEnvironmentVariable("TESSARY_BENCH_USER_ID").toLongLong();
                r.classId = qEnvironmentVariable("TESSARY_BENCH_CLASS_ID").toLongLong();
            });
        } catch (...) {
            failed = true;
        }
        done = true;
    };
    save();
    if (!pumpUntil([&] { return done; }, 15000) || failed)
        fail("storing the login record");
}

inline HomePage *waitForHome()
{
    if (!pumpUntil([] { return Navigator::instance().topName() == QStringLiteral("HomePage"); }, 30000))
        fail("the home frame did not open");
    auto *home = qobject_cast<HomePage *>(Navigator::instance().topContent());
    if (!home)
        fail("the top route is not the home frame");
    if (!pumpUntil(
            [home] {
                return home->watermark() && home->watermark()->isVisible() && home->watermark()->renderCount() > 0;
            },
            10000))
        fail("the watermark was not painted");
    return home;
}

// The client as main() starts it, with the login stored first and the backend's
// origin from TESSARY_BENCH_ORIGIN, awaited until its home frame is drawn.
inline std::unique_ptr<AppWindow> startAsMain()
{
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationVersion(QString::fromUtf8(deploy::kClientVersion));
    registerAppFonts();
    ConfigUtil::fullUrl = qEnvironmentVariable("TESSARY_BENCH_ORIGIN");
    storeLogin();
    auto window = std::make_unique<AppWindow>();
    startApplication(*window);
    waitForHome();
    return window;
}

} // namespace bench
