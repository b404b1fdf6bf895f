#include "fuzz_env.h"

#include "app/app_hooks.h"
#include "common/config_util.h"
#include "common/encr_util.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/timings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace fuzzenv {
namespace {

QStringList g_lines;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
    // Bounded: a target that prints in a loop should not eat the memory.
    if (g_lines.size() < 10000)
        g_lines << message;
}

} // namespace

QString serverKey()
{
    return QStringLiteral(TESSARY_FUZZ_SERVER_KEY);
}

void init()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the fuzzer ends the process from inside a run.
    new QApplication(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(deploy::kClientVersion));
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(collect);

    // In memory where the system offers it: the store writes its file back (with a
    // flush to disk) after nearly every input.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tessary-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tessary-fuzz-XXXXXX"));
    PreferenceStore::instance().useFile(dir.filePath(QStringLiteral("preferences.ini")));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    // Nothing may reach a service: a request that slips through fails at once.
    ConfigUtil::fullUrl = QStringLiteral("http://127.0.0.1:9");
    // The program's wiring: service notices become toasts, as in the program.
    installAppHooks();
    // No waits, for the whole process (never ended, as the application).
    static TimingsOverride *const noWaits = new TimingsOverride;
    (*noWaits)->http.expiredLoginMs = 0;
    (*noWaits)->toast.hintMs = 0;
    (*noWaits)->toast.plainMs = 0;

    // The development K2, valid for a year from now.
    bool done = false;
    auto write = [&]() -> QCoro::Task<> {
        co_await SecretStore::instance().write(EncryptionUtil::kCachedK2Key, serverKey());
        done = true;
    };
    write();
    runLoopUntil(done, 5000);
    PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey,
                                       QDateTime::currentMSecsSinceEpoch() + 365LL * 24 * 3600 * 1000);

    // A window for the toast and the route stack; the login screen that an expired
    // login opens is a plain page here (the envelope check only pushes it).
    static QWidget *window = new QWidget;
    window->resize(800, 450);
    Navigator::instance().attach(window);
    Toast::instance().attach(window);
    Navigator::instance().registerNamed(QStringLiteral("LoginPage"), [] {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("LoginPage"));
        return page;
    });
    window->show();
    processEvents();
    g_lines.clear();
}

const QStringList &consoleLines()
{
    return g_lines;
}

void clearConsole()
{
    g_lines.clear();
}

bool consoleContains(const QString &part)
{
    for (const QString &line : g_lines)
        if (line.contains(part))
            return true;
    return false;
}

void processEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void runLoopUntil(const bool &done, int limitMs)
{
    if (done)
        return;
    // A ticking timer wakes the loop, so the deadline is seen even when nothing else happens.
    QTimer tick;
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    while (!done) {
        if (clock.elapsed() > limitMs)
            fail("a task did not end in time", QStringLiteral("%1 ms").arg(limitMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace fuzzenv
