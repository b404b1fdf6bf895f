// One measured process for the memory and idle figures, started by client_bench.
//
//   client_probe home  [--settle-ms N] [--idle-ms N]
//       The client as main() starts it, with a stored login (TESSARY_BENCH_TOKEN and
//       the student's fields in the environment) and TESSARY_BENCH_ORIGIN as the
//       backend: launch screen, token check, home frame with the watermark.
//   client_probe empty WIDTHxHEIGHT [--settle-ms N] [--idle-ms N]
//       The anchor: an empty Qt Widgets window of that size.
//
// After the settle time it prints the peak and current resident memory, then the
// processor time and the paint events of an idle stretch of event loop.
#include "app/app_window.h"
#include "app/home/view.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "component/watermark/watermark_widget.h"
#include "deploy_settings.h"
#include "probe_util.h"
#include "startup.h"
#include "toolkit/fonts.h"
#include "toolkit/navigator.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

[[noreturn]] void fail(const char *what)
{
    std::printf("error %s\n", what);
    std::fflush(stdout);
    std::_Exit(2);
}

// Stores the login record the way the login screen does.
void storeLogin()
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
    if (!bench::pumpUntil([&] { return done; }, 15000) || failed)
        fail("storing the login record");
}

HomePage *waitForHome()
{
    if (!bench::pumpUntil([] { return Navigator::instance().topName() == QStringLiteral("HomePage"); }, 30000))
        fail("the home frame did not open");
    auto *home = qobject_cast<HomePage *>(Navigator::instance().topContent());
    if (!home)
        fail("the top route is not the home frame");
    if (!bench::pumpUntil([home] { return home->watermark() && home->watermark()->isVisible()
                                          && home->watermark()->renderCount() > 0; }, 10000))
        fail("the watermark was not painted");
    return home;
}

void measure(int settleMs, int idleMs)
{
    bench::pump(settleMs);
    std::printf("memory hwm_kib=%lld rss_kib=%lld\n", bench::statusKib("VmHWM:"), bench::statusKib("VmRSS:"));

    bench::PaintCounter paints;
    qApp->installEventFilter(&paints);
    QElapsedTimer wall;
    const double cpuBefore = bench::processCpuMs();
    wall.start();
    bench::pump(idleMs);
    const double cpuMs = bench::processCpuMs() - cpuBefore;
    const qint64 wallMs = wall.elapsed();
    qApp->removeEventFilter(&paints);

    QList<std::pair<int, QString>> busiest;
    for (auto it = paints.perWidget.cbegin(); it != paints.perWidget.cend(); ++it)
        busiest.append({it.value(), it.key()});
    std::sort(busiest.begin(), busiest.end(), std::greater<>());
    QStringList top;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, busiest.size()); ++i)
        top << QStringLiteral("%1:%2").arg(busiest[i].second).arg(busiest[i].first);
    std::printf("idle cpu_ms=%.1f wall_ms=%lld paints=%d widgets=%s\n", cpuMs, wallMs, paints.total,
                qPrintable(top.isEmpty() ? QStringLiteral("-") : top.join(QLatin1Char(','))));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const int settleMs = option(args, QStringLiteral("--settle-ms"), 3000);
    const int idleMs = option(args, QStringLiteral("--idle-ms"), 5000);

    if (mode == QStringLiteral("empty")) {
        const QStringList size = args.value(2).split(QLatin1Char('x'));
        QWidget window;
        window.setObjectName(QStringLiteral("empty_window"));
        window.resize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1280, 720));
        window.show();
        measure(settleMs, idleMs);
        std::_Exit(0);
    }
    if (mode != QStringLiteral("home"))
        fail("usage: client_probe home|empty WIDTHxHEIGHT [--settle-ms N] [--idle-ms N]");

    // As main() does, with the login stored first and the backend's origin given.
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationVersion(QString::fromUtf8(deploy::kClientVersion));
    registerAppFonts();
    ConfigUtil::fullUrl = qEnvironmentVariable("TESSARY_BENCH_ORIGIN");
    storeLogin();

    auto window = std::make_unique<AppWindow>();
    startApplication(*window);
    waitForHome();
    std::printf("window %dx%d\n", window->width(), window->height());
    measure(settleMs, idleMs);
    std::_Exit(0); // teardown is not measured
}
