/*
 * Shows the logo, an indicator and a text, and runs the start-up checks one after the other once
 * the first frame is up. The version check comes first and handles its own failures, so the token
 * check follows whether it succeeded or not. The token check then replaces this screen with the
 * home frame or the login screen. The page can be destroyed during any wait, so each coroutine
 * holds a QPointer to it and tests that before touching the page again.
 */
#include "view.h"

#include "api/user_api.h"
#include "common/app_providers.h"
#include "component/dialogs/update_dialog.h"
#include "component/progress/progress_ring.h"
#include "gui/first_frame.h"
#include "gui/navigator.h"
#include "launch_logo.h"
#include "services/version_service.h"
#include "theme/ui_theme.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/hint.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Layout in design units.
constexpr double kLogoSize = 100;
constexpr double kGapAfterLogo = 24;
constexpr double kIndicatorBox = 24;
constexpr double kIndicatorStroke = 2;
constexpr double kGapAfterIndicator = 16;
constexpr double kTextFont = 16;
} // namespace

LaunchPage::LaunchPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LaunchPage"));
    build();
    // The checks start once the screen is up: their requests need not hold up its
    // first frame.
    afterFirstFrame(this, [this] { _initialize(); });
}

void LaunchPage::paintEvent(QPaintEvent *)
{
    // Drawn here rather than by a style sheet, which would bring the style-sheet style
    // to the page and its children on the way to the first frame.
    QPainter(this).fillRect(rect(), UiTheme::surface());
}

void LaunchPage::build()
{
    const ScreenAdapter &a = adapter();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height equally, which centres the group
    // vertically.
    column->addStretch();

    auto *logo = new LaunchLogo(this);
    logo->setObjectName(QStringLiteral("launch_logo"));
    // Both sides use the width scale, so the logo stays square when width and height scale
    // differently.
    logo->setFixedSize(a.w(kLogoSize), a.w(kLogoSize));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(a.h(kGapAfterLogo));

    ProgressRing::Style style;
    style.color = UiTheme::primary();
    style.minStroke = a.getAdaptiveWidth(kIndicatorStroke);
    auto *ring = new ProgressRing(style, this);
    ring->setObjectName(QStringLiteral("launch_indicator"));
    ring->setFixedSize(a.w(kIndicatorBox), a.h(kIndicatorBox));
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(a.h(kGapAfterIndicator));

    auto *text = new QLabel(QStringLiteral("正在启动..."), this);
    text->setObjectName(QStringLiteral("launch_text"));
    QFont font = text->font();
    font.setPixelSize(a.f(kTextFont));
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, UiTheme::onBackground());
    text->setPalette(palette);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch();
}

QCoro::Task<> LaunchPage::_initialize()
{
    QPointer<LaunchPage> self(this);
    // Awaited, not just started: the token check may replace this page, which must not happen
    // while the update dialog is still being awaited.
    co_await _checkForUpdates();
    if (!self)
        co_return;
    co_await _validateToken();
}

QCoro::Task<> LaunchPage::_checkForUpdates()
{
    QPointer<LaunchPage> self(this);
    try {
        const std::optional<VersionInfo> info = co_await VersionService::instance().checkForUpdates();
        // An empty result means there is nothing to offer. The dialog is awaited inside the try
        // block, so a failure to open it is reported like a failed check.
        if (info && self)
            co_await _showUpdateDialog(*info);
    } catch (const std::exception &e) {
        // Printed even when the page is gone; the toast below needs the page.
        console(QStringLiteral("版本检查失败: %1").arg(errorText(e)));
        if (self)
            toPlainToast(QStringLiteral("版本检查失败，请稍后重试"));
    }
}

// Takes the version data by value: the coroutine keeps its own copy across the wait and can move
// it into the dialog.
QCoro::Task<> LaunchPage::_showUpdateDialog(VersionInfo info)
{
    // The exception ends up in the catch block of _checkForUpdates().
    if (!Navigator::instance().host())
        throw AppError(QStringLiteral("no window to show the update dialog in"));
    co_await UpdateDialog::open(std::move(info));
}

QCoro::Task<> LaunchPage::_validateToken()
{
    QPointer<LaunchPage> self(this);
    try {
        // The reply is not used; that the request succeeds is what counts as a valid token.
        co_await UserApi::userInfo();
    } catch (const std::exception &) {
        toHint(QStringLiteral("登录已过期，请重新登录"));
        // Without this page the route on screen is another one, which must not be replaced from
        // here.
        if (self)
            Navigator::instance().replaceNamed(QStringLiteral("LoginPage"));
        co_return;
    }
    if (self)
        _navigateToHome();
}

void LaunchPage::_navigateToHome()
{
    Navigator::instance().replaceNamed(QStringLiteral("HomePage"));
}
