// Toasts in a real window: drawn whole for their whole life over the home frame and
// its watermark, and gone without a trace when they close.
#include "../home/home_fixture.h"
#include "../support/test_util.h"
#include "gui/toast.h"
#include "toolkit/hint.h"
#include "toolkit/timings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

namespace {

// What the X server shows in `rect` (global coordinates): the real screen, not a
// rendering of the widgets.
QImage screenAt(const QRect &rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A toast is drawn when its box is dark (black at three quarters over whatever is
// below) with light text in it; a blank box is light all over.
struct Ink
{
    double darkShare = 0; // pixels darker than the lightest the box can make
    int light = 0;        // pixels as light as the text
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            dark += grey < 100 ? 1 : 0;
            ink.light += grey > 200 ? 1 : 0;
        }
    }
    ink.darkShare = double(dark) / qMax(1, image.width() * image.height());
    return ink;
}

int pixelsThatDiffer(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
            count += d > 8 ? 1 : 0;
        }
    }
    return count;
}

struct ToastCase
{
    const char *name;
    std::function<void(const QString &)> show;
    int shadow; // the box's own margin for its shadow
};

void PrintTo(const ToastCase &c, std::ostream *os)
{
    *os << c.name;
}

class ToastWindowTest : public HomeFrameTest, public ::testing::WithParamInterface<ToastCase>
{
protected:
    void SetUp() override
    {
        HomeFrameTest::SetUp();
        timing->toast.hintMs = kLifeMs;
        timing->toast.plainMs = kLifeMs;
    }

    static constexpr int kLifeMs = 1500;
    static constexpr int kSampleMs = 100;
};

TEST_P(ToastWindowTest, IsDrawnForItsWholeLifeOverTheWatermarkAndLeavesNothingBehind)
{
    const ToastCase &c = GetParam();
    ASSERT_NE(openHome(), nullptr);
    auto *watermark = window->findChild<QWidget *>(QStringLiteral("watermark"));
    ASSERT_TRUE(watermark && watermark->isVisible()) << "the home frame shows its watermark";

    c.show(QStringLiteral("保存工作内容失败，请稍后再试"));
    QPointer<QWidget> box = Toast::instance().widget();
    ASSERT_NE(box, nullptr);
    const QRect outer = globalRect(box).adjusted(-24, -24, 24, 24);
    const QRect body = globalRect(box).adjusted(c.shadow + 4, c.shadow + 4, -c.shadow - 4, -c.shadow - 4);
    Toast::instance().closeAll();
    ASSERT_TRUE(
        waitUntil([&] { return inkOf(screenAt(body)).darkShare < 0.1; }, "the box's area drawn without it", 5000));
    const QImage without = screenAt(outer);

    QSignalSpy closed(&Toast::instance(), &Toast::closed);
    c.show(QStringLiteral("保存工作内容失败，请稍后再试"));
    ASSERT_TRUE(waitUntil([&] { return inkOf(screenAt(body)).darkShare > 0.6; }, 5000))
        << "the toast to be drawn on screen at all";

    // Sample the screen through the toast's life.
    QList<Ink> samples;
    QTimer sampler;
    sampler.setInterval(kSampleMs);
    const QString shots = qEnvironmentVariable("TESSARY_WINDOW_SHOTS");
    QList<QPixmap> screens; // for a person to look at, saved after the toast's life
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!Toast::instance().isShowing())
            return;
        samples << inkOf(screenAt(body));
        if (!shots.isEmpty())
            screens << QGuiApplication::primaryScreen()->grabWindow(0);
    });
    sampler.start();
    ASSERT_TRUE(closed.wait(kLifeMs + 5000)) << "the toast to close by itself";
    sampler.stop();
    for (qsizetype i = 0; i < screens.size(); ++i)
        screens[i].save(QStringLiteral("%1/toast-%2-%3.png").arg(shots, QLatin1String(c.name)).arg(i + 1));

    ASSERT_GE(samples.size(), 5) << "samples taken while the toast showed";
    for (qsizetype i = 0; i < samples.size(); ++i) {
        EXPECT_GT(samples[i].darkShare, 0.6) << "sample " << i << " at " << (i + 1) * kSampleMs << " ms: box blank";
        EXPECT_GT(samples[i].light, 20) << "sample " << i << " at " << (i + 1) * kSampleMs << " ms: no text";
    }

    // Closed: the screen where the toast and its shadow were is as it was before.
    ASSERT_TRUE(waitUntil([&] { return pixelsThatDiffer(screenAt(outer), without) <= 8; }, 3000))
        << "the screen under the closed toast to be as before; " << pixelsThatDiffer(screenAt(outer), without)
        << " pixels still differ";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToastWindowTest,
                         ::testing::Values(ToastCase{"Hint", [](const QString &message) { toHint(message); }, 12},
                                           ToastCase{"Plain", [](const QString &message) { toPlainToast(message); },
                                                     0}),
                         [](const auto &instance) { return std::string(instance.param.name); });

} // namespace
