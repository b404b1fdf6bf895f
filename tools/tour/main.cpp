// tessary-tour [--out DIR] [--size 1600x900] [--screen NAME] [--list] [--folded] [--check-fit]
// Runs the client against an in-process development backend and writes PNGs of its
// screens at one design size. Screens are visited in order (a later screen may rely
// on an earlier one, e.g. the login); --screen shoots only that one. --folded folds
// the sidebar after the login; --check-fit fails (exit 2) when a screen shows
// content past the window's edge or a scroll bar in the platform's look, naming it. Offscreen unless QT_QPA_PLATFORM says
// otherwise (the window tests run it on Xvfb).
#include "app/app_hooks.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "deploy_settings.h"
#include "gui/fonts.h"
#include "tour.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(deploy::kClientVersion));
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Output folder"), QStringLiteral("dir"), QStringLiteral("out/tour")});
    parser.addOption(
        {QStringLiteral("size"), QStringLiteral("Design size"), QStringLiteral("WxH"), QStringLiteral("1600x900")});
    parser.addOption({QStringLiteral("screen"), QStringLiteral("Only this screen"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("List the screens")});
    parser.addOption({QStringLiteral("folded"), QStringLiteral("Fold the sidebar after the login")});
    parser.addOption({QStringLiteral("check-fit"), QStringLiteral("Fail on content past the window's edge")});
    parser.addHelpOption();
    parser.process(app);

    const QList<TourScreen> screens = tourScreens();
    if (parser.isSet(QStringLiteral("list"))) {
        for (const TourScreen &s : screens)
            std::printf("%s\n", qPrintable(s.name));
        return 0;
    }
    ScreenSize size = ScreenSize::medium();
    for (const ScreenSize &option : ScreenSize::options())
        if (QStringLiteral("%1x%2").arg(option.width).arg(option.height) == parser.value(QStringLiteral("size")))
            size = option;
    adapter().currentSize.set(size);

    // A private store: the tour never touches the user's own login or keyring.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    PreferenceStore::instance().useFile(dir.filePath(QStringLiteral("preferences.ini")));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    // Nor its documents folder: the viewer's copies go to the scratch folder too.
    PdfFileCache::setDocumentsFolder(dir.filePath(QStringLiteral("documents")));
    registerAppFonts();
    installAppHooks();

    devserver::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "tour: the development backend did not start\n");
        return 1;
    }
    ConfigUtil::fullUrl = server.origin();
    ConfigUtil::ossUrl = server.ossUrl();
    ConfigUtil::wsUrl = server.wsUrl();
    ConfigUtil::wsPort = QString::number(server.wsPort());

    const QString outDir =
        QStringLiteral("%1/%2x%3").arg(parser.value(QStringLiteral("out"))).arg(size.width).arg(size.height);
    Tour tour(server, outDir, QSize(int(size.width), int(size.height)));
    tour.folded = parser.isSet(QStringLiteral("folded"));
    tour.checkFit = parser.isSet(QStringLiteral("check-fit"));
    // The fit check judges layouts, not pictures: it moves on once a screen is still.
    tour.quickSettle = tour.checkFit;
    const QString only = parser.value(QStringLiteral("screen"));
    for (const TourScreen &screen : screens) {
        // Screens before the wanted one still run (they lead to it) but keep no picture.
        tour.saving = only.isEmpty() || screen.name == only;
        screen.visit(tour);
        if (screen.name == only)
            break;
    }
    for (const QString &path : tour.written)
        std::printf("%s\n", qPrintable(path));
    for (const QString &line : tour.pastTheEdge)
        std::fprintf(stderr, "past the window's edge: %s\n", qPrintable(line));
    for (const QString &line : tour.unstyledBars)
        std::fprintf(stderr, "unstyled scroll bar: %s\n", qPrintable(line));
    for (const QString &line : tour.smallTexts)
        std::fprintf(stderr, "text too small: %s\n", qPrintable(line));
    if (tour.written.isEmpty())
        return 1;
    return tour.pastTheEdge.isEmpty() && tour.unstyledBars.isEmpty() && tour.smallTexts.isEmpty() ? 0 : 2;
}
