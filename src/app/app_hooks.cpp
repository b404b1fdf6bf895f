#include "app_hooks.h"

#include "api/config_api.h"
#include "app/home/head/logic.h"
#include "app/home/head/view.h"
#include "app/home/pages/exam/alert_dialog.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/sidebar/logic.h"
#include "app/home/system/analysis/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "common/config_requests.h"
#include "common/http_util.h"
#include "common/student_session.h"
#include "gui/focus_ring.h"
#include "gui/navigator.h"
#include "gui/password_guard.h"
#include "gui/toast.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/hint.h"
#include "toolkit/routes.h"

#include <QApplication>

void installAppHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    // The toolkit's overlays and its keyboard focus ring take their colours from the theme.
    const OverlayColors &overlay = UiTheme::overlay();
    Toast::instance().setColors({overlay.hintToast, overlay.plainToast, overlay.toastShadow, overlay.toastText});
    Navigator::instance().setStandardBarrierColor(overlay.dialogBarrier);
    FocusRing::install({overlay.focusRing, overlay.focusHalo});
    guardPasswordFields();
    // Every scroll bar in the program wears the theme's look, not the platform's. Set
    // after the focus look's style, which the style sheet then wraps.
    qApp->setStyleSheet(kit::applicationStyleSheet());
    // One page colour: the window and every page that paints a ground of its own take
    // the scheme's surface, not the platform's grey.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, UiTheme::surface());
    // A field's hint in a tone that reads on white, not the platform's half-faded text.
    palette.setColor(QPalette::PlaceholderText, UiTheme::placeholder());
    QApplication::setPalette(palette);

    // Controllers toast and open screens through the toolkit's core; the widgets answer.
    setHintSink([](const QString &text, HintStyle style) {
        if (style == HintStyle::Styled)
            Toast::instance().showHint(text);
        else
            Toast::instance().showPlain(text);
    });
    routes::setHandler({
        .replaceNamed = [](const QString &name) { Navigator::instance().replaceNamed(name); },
        .pushNamed =
            [](const QString &name, bool preventDuplicates) {
                RouteOptions options;
                options.preventDuplicates = preventDuplicates;
                Navigator::instance().pushNamed(name, options);
            },
    });

    HttpUtil &http = HttpUtil::instance();
    QObject::connect(&http, &HttpUtil::notice, &http, [](const QString &text) { toHint(text); });
    QObject::connect(&http, &HttpUtil::loginExpired, &http,
                     [] { Navigator::instance().pushNamed(QStringLiteral("LoginPage")); });

    ConfigRequests::settings = &ConfigApi::configProto;
    ConfigRequests::encryption = &ConfigApi::configEncr;

    HeadLogic::openMenu = &openHeadMenu;
    TabBarLogic::landingEntry = &AnalysisPage::newThis;
    WSLogic::showAlert = &showAlertDialog;
}
