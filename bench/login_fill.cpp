// Linked into the window client that x11_bench drives: when TESSARY_BENCH_PASSWORD
// and TESSARY_BENCH_CAPTCHA are set, the login screen's fields are filled once it is
// shown with its captcha picture, and the login button's centre on the screen is
// printed ("login-button X Y"), so that the benchmark can click it with XTest; once
// the home frame is the top screen, "home-shown" is printed (not a time: the
// benchmark takes its times from the frames the window pushes). Without the
// variables it does nothing.
#include "app/login/captcha_box.h"
#include "gui/navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kLookMs = 10;

void look()
{
    static bool filled = false;
    if (!filled) {
        QWidget *page = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("LoginPage") && w->isVisible())
                page = w;
        auto *password = page ? page->findChild<QLineEdit *>(QStringLiteral("password")) : nullptr;
        auto *captcha = page ? page->findChild<QLineEdit *>(QStringLiteral("captcha")) : nullptr;
        auto *box = page ? page->findChild<CaptchaBox *>(QStringLiteral("captcha_image")) : nullptr;
        auto *button = page ? page->findChild<QPushButton *>(QStringLiteral("login")) : nullptr;
        if (password && captcha && box && button && box->state() == CaptchaBox::State::Image) {
            password->setText(qEnvironmentVariable("TESSARY_BENCH_PASSWORD"));
            captcha->setText(qEnvironmentVariable("TESSARY_BENCH_CAPTCHA"));
            const QPoint centre = button->mapToGlobal(button->rect().center());
            std::printf("login-button %d %d\n", centre.x(), centre.y());
            std::fflush(stdout);
            filled = true;
        }
    } else if (Navigator::instance().topName() == QStringLiteral("HomePage")) {
        std::printf("home-shown\n");
        std::fflush(stdout);
        return;
    }
    QTimer::singleShot(kLookMs, qApp, look);
}

void installLoginFill()
{
    if (qEnvironmentVariableIsEmpty("TESSARY_BENCH_PASSWORD") || qEnvironmentVariableIsEmpty("TESSARY_BENCH_CAPTCHA"))
        return;
    QTimer::singleShot(kLookMs, qApp, look);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installLoginFill)
