#include "startup.h"

#include "app/app_hooks.h"
#include "app/app_window.h"
#include "app/my_app.h"
#include "common/app_data.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "common/secret_store.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "gui/first_frame.h"
#include "gui/fonts.h"
#include "gui/screen_size_channel.h"
#include "state.h"
#include "theme/my_theme.h"
#include "toolkit/console.h"
#include "toolkit/number_format.h"

#include <QPointer>

QCoro::Task<> startApplication(AppWindow &window)
{
    QPointer<AppWindow> guard(&window);
    installAppHooks();
    ConfigUtil::loadDeploymentSettings();

    // The record only chooses the theme here, so the keyring is not waited for; its
    // entries load in the background for the screens that need them, once the
    // launch screen is on show (loading the keyring's libraries would delay it).
    const LoginData record = LoginData::readStored();
    const ThemeData theme = chooseTheme(record.themeName)->theme();
    Q_UNUSED(theme); // the application keeps the default scheme

    co_await appState().message.init();

    const QSizeF screen = co_await getScreenSize();
    co_await AppProviders::instance().initialize(screen.width(), screen.height());
    const ScreenSize chosen = adapter().currentSize();
    console(QStringLiteral("应用初始化 - 实际屏幕尺寸: %1x%2, 选择的尺寸: %3x%4 (%5)")
                .arg(formatDouble(screen.width()), formatDouble(screen.height()), formatDouble(chosen.width),
                     formatDouble(chosen.height), chosen.label));
    if (!guard)
        co_return;

    window.prepare(QSize(qRound(chosen.width), qRound(chosen.height)));
    // The launch screen is in place before the first frame is painted.
    MyApp::run();
    window.show();
    window.raise();
    window.activateWindow();
    window.setFocus();
    // What the launch screen does not show waits for its first frame.
    afterFirstFrame(&window, [] {
        registerBundledFaces();
        ConfigUtil::initialize(); // not awaited
        SecretStore::instance().preload({LoginData::kSecretKey, QStringLiteral("cachedK2")});
        // Plain documents a crashed run left readable on disk go before any is shown.
        PdfFileCache::sweepPlainCopies();
        PdfFileCache::sweepExpiredCopies();
    });
}
