// The screens' geometry in design units at the three design sizes. With
// TESSARY_SCREENSHOT_DIR set, each screen is also saved there as a PNG.
#include "app/launch/launch_logo.h"
#include "app/launch/view.h"
#include "app/login/captcha_box.h"
#include "app/login/view.h"
#include "common/app_providers.h"
#include "component/dialogs/update_dialog.h"
#include "login_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Compares live widget geometry with the design measures, scaled by the shared adapter: w() for
// widths, h() for heights and f() for font sizes. Expected values are computed from the same
// adapter the test has just set, so one set of checks serves all sizes.
struct LayoutTest : LoginFixture
{
    QList<int> exits;

    void SetUp() override
    {
        LoginFixture::SetUp();
        // The captcha is drawn in memory and served as a base64 data URL, so the screen shows a
        // real picture without an image file.
        QImage picture(120, 40, QImage::Format_RGB32);
        picture.fill(QColor(0xEE, 0xF2, 0xF7));
        QPainter p(&picture);
        p.setPen(QColor(0x33, 0x55, 0x99));
        QFont font;
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("7 K 3 P"));
        // The painter must let go of the image before save() reads it.
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        server.onData("/base/captcha", captchaData(QStringLiteral("c1"), url));
        server.onData("/admin/config/version", R"({"app_version":"1.3.1","app_url_win":"http://h/s.exe"})");
        server.onReply("/jwt/valid_user", {200, envelope("null"), "application/json", 60000});
        Toast::instance().attach(&host);
    }
    void TearDown() override
    {
        // Toast is shared by the process, so it is detached before the host it points to goes
        // away.
        Toast::instance().attach(nullptr);
        LoginFixture::TearDown();
        // The tests leave the adapter at the last size they tried; later tests in the same process
        // would otherwise inherit it.
        adapter().currentSize.set(ScreenSize::medium());
    }

    // Called before a page is pushed, so the page is built with the adapter and the window already
    // at the new size. Exposure is enough here, as the measurements need a shown window but not an
    // active one.
    void showAt(const ScreenSize &size)
    {
        adapter().currentSize.set(size);
        host.resize(qRound(size.width), qRound(size.height));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    void save(const QString &name)
    {
        // Without the variable the method returns before the pause below, so ordinary runs do not
        // pay for pictures.
        const QString dir = qEnvironmentVariable("TESSARY_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // A picture for people to look at, not asserted on: the screen's animations
        // run a moment first.
        pump(150);
        QDir().mkpath(dir);
        host.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // Brings widgets from different nesting levels into one coordinate system. QRect::bottom() is
    // the last row inside the rectangle, so gaps are computed as top - bottom - 1: a widget at 10
    // with height 20 ends at 29, and one starting at 40 leaves 40 - 29 - 1 = 10.
    static QRect in(QWidget *w, QWidget *ref) { return QRect(w->mapTo(ref, QPoint(0, 0)), w->size()); }
};

} // namespace

TEST_F(LayoutTest, LoginScreenFollowsTheDesignAtEverySize)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        showAt(size);
        const ScreenAdapter &a = adapter();
        Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
        auto *page = qobject_cast<LoginPage *>(Navigator::instance().topContent());
        ASSERT_NE(page, nullptr);
        auto *box = page->findChild<CaptchaBox *>(QStringLiteral("captcha_image"));
        // The picture is loaded asynchronously, so the box is measured only once it shows the
        // image.
        ASSERT_TRUE(waitUntil([&] { return box->state() == CaptchaBox::State::Image; })) << size.label.toStdString();
        auto *column = page->findChild<QWidget *>(QStringLiteral("login_column"));
        ASSERT_NE(column, nullptr);
        // Layouts settle over several events, so the test waits for the column and the box to
        // reach their places. The separate checks below then name the measure that is off. One
        // pixel of tolerance is needed even for exact centring: a column 300 high in a page of 720
        // spans 210 to 509, its centre is 359, and half the page is 360.
        ASSERT_TRUE(waitUntil(
            [&] {
                const QRect placed = in(column, page);
                return placed.width() == a.w(300) && std::abs(placed.center().y() - page->height() / 2) <= 1
                    && box->size() == QSize(a.w(100), a.h(40));
            },
            "the login column laid out at this size"))
            << size.label.toStdString();

        auto *title = page->findChild<QLabel *>(QStringLiteral("title"));
        auto *password = page->findChild<QWidget *>(QStringLiteral("password_field"));
        auto *captcha = page->findChild<QWidget *>(QStringLiteral("captcha_field"));
        auto *button = page->findChild<QPushButton *>(QStringLiteral("login"));
        const QRect c = in(column, page);
        const std::string label = size.label.toStdString();
        EXPECT_EQ(c.width(), a.w(300)) << label;
        EXPECT_LE(std::abs(c.center().x() - page->width() / 2), 1) << label;
        EXPECT_LE(std::abs(c.center().y() - page->height() / 2), 1) << label;
        EXPECT_EQ(title->font().pixelSize(), a.f(32)) << label;
        EXPECT_EQ(in(password, page).top() - in(title, page).bottom() - 1, a.h(18)) << label;
        EXPECT_EQ(in(captcha, page).top() - in(password, page).bottom() - 1, a.h(10)) << label;
        EXPECT_EQ(in(password, page).width(), a.w(300)) << label;
        EXPECT_EQ(box->size(), QSize(a.w(100), a.h(40))) << label;
        EXPECT_EQ(in(box, page).left() - in(captcha, page).right() - 1, a.w(10)) << label;
        // The captcha field and the box together fill the password field's width. Of 300 units the
        // box takes 100 and the gap 10, which leaves 190 for the field, before rounding.
        EXPECT_EQ(in(box, page).right(), in(password, page).right()) << label;
        EXPECT_EQ(button->height(), a.h(50)) << label;
        EXPECT_EQ(button->width(), a.w(300)) << label;
        EXPECT_EQ(in(button, page).top() - in(captcha, page).bottom() - 1, a.h(20)) << label;
        EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("password"))->font().pixelSize(), a.f(14)) << label;
        EXPECT_EQ(button->text(), QStringLiteral("登入"));
        // Nothing of the title is cut off.
        EXPECT_LE(title->sizeHint().width(), c.width()) << label;

        save(QStringLiteral("login_%1").arg(size.label));
        // Typing comes after the measurements and serves only the second picture.
        page->findChild<QLineEdit *>(QStringLiteral("password"))->setFocus();
        QTest::keyClicks(page->findChild<QLineEdit *>(QStringLiteral("captcha")), QStringLiteral("7K3P"));
        QTest::keyClicks(page->findChild<QLineEdit *>(QStringLiteral("password")), QStringLiteral("secret"));
        save(QStringLiteral("login_%1_filled").arg(size.label));
        // Takes down the page and the registered controllers, so the next size starts with a newly
        // built screen.
        Navigator::instance().reset();
        Registry::instance().clear();
    }
}

TEST_F(LayoutTest, LaunchScreenFollowsTheDesignAtEverySize)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        showAt(size);
        const ScreenAdapter &a = adapter();
        Navigator::instance().pushNamed(QStringLiteral("LaunchPage"));
        QWidget *page = Navigator::instance().topContent();
        auto *logo = page->findChild<LaunchLogo *>(QStringLiteral("launch_logo"));
        auto *ring = page->findChild<QWidget *>(QStringLiteral("launch_indicator"));
        auto *text = page->findChild<QLabel *>(QStringLiteral("launch_text"));
        // One fatal check covers the three pointers that the code below follows.
        ASSERT_TRUE(logo && ring && text);
        // Widgets not yet laid out can share one position, so the wait asks for the logo, ring and
        // text to be strictly one below the other.
        ASSERT_TRUE(waitUntil(
            [&] {
                return logo->size() == QSize(a.w(100), a.w(100)) && in(text, page).top() > in(ring, page).bottom()
                    && in(ring, page).top() > in(logo, page).bottom();
            },
            "the launch screen laid out at this size"))
            << size.label.toStdString();
        const std::string label = size.label.toStdString();
        // Both sides use the width scale, so the logo stays square when the two scales differ. The
        // ring uses one scale for each side and may not.
        EXPECT_EQ(logo->size(), QSize(a.w(100), a.w(100))) << label;
        EXPECT_TRUE(logo->hasPicture()) << label; // the program's own picture, not the drawn stand-in
        EXPECT_EQ(ring->size(), QSize(a.w(24), a.h(24))) << label;
        EXPECT_EQ(in(ring, page).top() - in(logo, page).bottom() - 1, a.h(24)) << label;
        EXPECT_EQ(in(text, page).top() - in(ring, page).bottom() - 1, a.h(16)) << label;
        EXPECT_EQ(text->text(), QStringLiteral("正在启动..."));
        EXPECT_EQ(text->font().pixelSize(), a.f(16)) << label;
        EXPECT_LE(std::abs(in(ring, page).center().x() - page->width() / 2), 1) << label;
        save(QStringLiteral("launch_%1").arg(size.label));
        Navigator::instance().reset();
    }
}

TEST_F(LayoutTest, UpdateDialogStatesKeepTheirPlainSize)
{
    // The server announces 400000 bytes but stops after 150000, which holds the dialog in its
    // downloading state, at 37.5 percent at most, for as long as the checks and the picture need.
    server.onReply("/files/setup.exe", {200, QByteArray(400000, 'x'), "application/octet-stream", 0, 150000});
    server.onReply("/files/gone.exe", {404, "missing", "text/plain"});
    for (const ScreenSize &size : ScreenSize::options()) {
        showAt(size);
        const std::string label = size.label.toStdString();
        Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
        // A copy, so the changes below reach only the dialogs made here and nothing has to be
        // restored.
        UpdateEnvironment env = UpdateEnvironment::current();
        env.exitProcess = [this](int code) { exits << code; };
        env.downloadFolder = QDir::tempPath();
        env.systemPackages = false; // the installer's states, as on Windows
        UpdateDialog *dialog = nullptr;
        // Builds the dialog from a given version, so no version check is needed, and keeps the
        // pointer the navigator's builder produces. It returns once the dialog is visible and
        // centred horizontally; the vertical position is checked separately for later states.
        auto open = [&](const QString &path) {
            Navigator::instance().push(
                [&] {
                    dialog = new UpdateDialog(VersionInfo{QStringLiteral("1.4.0"), server.origin() + path}, env);
                    return dialog;
                },
                UpdateDialog::routeOptions());
            ASSERT_TRUE(waitUntil(
                [&] {
                    return dialog && dialog->isVisible()
                        && std::abs(dialog->geometry().center().x() - host.width() / 2) <= 1;
                },
                "the update dialog placed in the middle"));
        };
        open(QStringLiteral("/files/setup.exe"));
        // A plain 500 pixels at each design size: unlike the screens, the dialog does not go
        // through the adapter.
        EXPECT_EQ(dialog->width(), 500) << label;
        EXPECT_LE(std::abs(dialog->geometry().center().x() - host.width() / 2), 1) << label;
        save(QStringLiteral("update_offer_%1").arg(size.label));

        dialog->findChild<QPushButton *>(QStringLiteral("update_start"))->click();
        ASSERT_TRUE(waitUntil([&] { return dialog->progress() > 0; })) << label;
        // Captures the dialog variable by reference, so after the second open() it measures the
        // new dialog.
        const auto centred = [&] { return std::abs(dialog->geometry().center().y() - host.height() / 2) <= 1; };
        // A change of state can change the dialog's height, so the vertical centre is awaited
        // again. isHidden() tells whether the bar itself was hidden, whatever its parents do.
        ASSERT_TRUE(waitUntil(
            [&] {
                return !dialog->findChild<QProgressBar *>(QStringLiteral("update_progress"))->isHidden() && centred();
            },
            "the downloading state laid out in the middle"))
            << label;
        EXPECT_FALSE(dialog->findChild<QProgressBar *>(QStringLiteral("update_progress"))->isHidden());
        EXPECT_LE(std::abs(dialog->geometry().center().y() - host.height() / 2), 1) << label;
        save(QStringLiteral("update_downloading_%1").arg(size.label));
        // Closes the dialog in mid-download, which leaves the login screen as the background for
        // the next one.
        Navigator::instance().pop();

        // The 404 reply takes a fresh dialog straight to its error state, so this layout does not
        // build on the one before.
        open(QStringLiteral("/files/gone.exe"));
        dialog->findChild<QPushButton *>(QStringLiteral("update_start"))->click();
        ASSERT_TRUE(waitUntil([&] { return dialog->hasError(); })) << label;
        ASSERT_TRUE(waitUntil(centred, "the error state laid out in the middle")) << label;
        EXPECT_LE(std::abs(dialog->geometry().center().y() - host.height() / 2), 1) << label;
        save(QStringLiteral("update_error_%1").arg(size.label));
        Navigator::instance().reset();
        Registry::instance().clear();
    }
}
