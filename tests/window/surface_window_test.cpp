// One page colour on the real screen: the window and every page drawn in the
// scheme's surface (no platform grey, no band of another colour round the fold
// handle), at each design size, at the launch height and after a fold; the interview
// page tiled by its banner and panel with no sliver of page between or around them.
#include "../home/home_fixture.h"
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/fold_handle.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "ex/ex_anim.h"
#include "state.h"
#include "theme/ui_theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// What the X server shows at a widget's point: the real screen, not a rendering.
QColor screenPixel(const QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

struct Size
{
    const char *name;
    ScreenSize size;
};

const Size kSizes[] = {
    {"1280x720", ScreenSize::small()}, {"1600x900", ScreenSize::medium()}, {"1920x1080", ScreenSize::large()}};

struct SurfaceWindowTest : HomeFrameTest
{
    void SetUp() override
    {
        HomeFrameTest::SetUp();
        // The screen's own colours, not the watermark's letters over them.
        appState().waterMark.set(false);
    }
    void fold()
    {
        const QSize before = window->size();
        click(home->foldHandle());
        ASSERT_TRUE(waitUntil(
            [&] { return window->size() != before && appState().sidebarShow() && !home->sidebarSlot()->isAnimating(); },
            "the fold: the window resized and the slot settled"));
    }
};

} // namespace

// Where nothing is drawn on a page its ground shows: the corners below its content,
// and the fold handle's column above and below the handle.
TEST_F(SurfaceWindowTest, TheWindowAndEveryPageShowTheOnePageColour)
{
    const QColor surface = UiTheme::surface();
    const QStringList pages = {feature(FeatureId::Settings).label, feature(FeatureId::UserGuide).label,
                               feature(FeatureId::AiBank).label, feature(FeatureId::SelfResearch).label};
    // The screen shows a page a moment after it was made current.
    const auto shows = [&](QWidget *widget, QPoint at, const char *where) {
        QColor seen;
        const bool ok = waitUntil(
            [&] {
                seen = screenPixel(widget, at);
                return near(seen, surface);
            },
            where, 500);
        EXPECT_TRUE(ok) << where << " at " << at.x() << "," << at.y() << ": " << qPrintable(seen.name()) << ", not "
                        << qPrintable(surface.name());
    };
    for (const Size &s : kSizes) {
        for (bool folded : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (folded ? " folded" : " at launch height"));
            closeAll();
            appState().waterMark.set(false);
            useDesignSize(s.size);
            openHome();
            // Every page opened from the sidebar; folded, the tabs show them.
            for (const QString &name : pages)
                clickRow(name);
            if (folded)
                fold();
            QWidget *handle = home->foldHandle();
            const int x = handle->width() / 2;
            shows(handle, QPoint(x, -handle->y() + 2), "above the fold handle");
            shows(handle, QPoint(x, home->height() - handle->mapTo(home, QPoint()).y() - 3), "below the fold handle");
            if (!folded) {
                QWidget *sidebar = HomePage::sidebarPage();
                shows(sidebar, QPoint(sidebar->width() / 2, sidebar->height() - 3), "the sidebar below its entries");
            }
            for (const QString &name : pages) {
                SCOPED_TRACE(name.toStdString());
                const int index = int(tabNames().indexOf(name));
                ASSERT_GE(index, 0);
                tabs()->currentIndex = index;
                ASSERT_TRUE(waitUntil([&] { return currentPage() && currentPage()->isVisible(); }, "the page"));
                QWidget *page = currentPage();
                shows(page, QPoint(3, page->height() - 3), "the page's bottom left");
                shows(page, QPoint(page->width() - 3, page->height() - 3), "the page's bottom right");
            }
        }
    }
}

// The banner on top, the panel from right under it to the page's bottom edge: at a
// launch height taller than both, the panel held to its designed height floated
// with slivers of page above, between and below.
TEST_F(SurfaceWindowTest, TheInterviewPageHasNoSliver)
{
    for (const Size &s : kSizes) {
        for (bool folded : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (folded ? " folded" : " at launch height"));
            closeAll();
            useDesignSize(s.size);
            openHome();
            clickRow(feature(FeatureId::Exam).label);
            ASSERT_TRUE(waitUntil([&] { return currentPage() && currentPage()->isVisible(); }, "the interview page"));
            if (folded)
                fold();
            flushLayouts(); // the page's layout at the window's new size
            QWidget *page = currentPage();
            QWidget *bar = page->findChild<QWidget *>(QStringLiteral("common_app_bar"));
            QWidget *panel = page->findChild<QWidget *>(QStringLiteral("exam_panel"));
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(bar->y(), 0);
            EXPECT_EQ(panel->y(), bar->y() + bar->height()) << "between the banner and the panel";
            EXPECT_EQ(panel->y() + panel->height(), page->height()) << "below the panel";
        }
    }
}

// The snack bar's message is light on its dark bar on screen (it was drawn black).
TEST_F(SurfaceWindowTest, TheSnackBarsTextIsLightOnItsBar)
{
    openHome();
    auto *bar = new SnackBar(home);
    bar->showMessage(QStringLiteral("无法打开链接"));
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }, "the snack bar"));
    auto *label = bar->findChild<QLabel *>(QStringLiteral("snack_bar_text"));
    ASSERT_NE(label, nullptr);
    // Counted on screen, as often as it takes for the bar to be drawn there.
    int light = 0;
    waitUntil(
        [&] {
            const QPoint global = label->mapToGlobal(QPoint());
            const QImage shot = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, global.x(), global.y(), label->width(), label->height())
                                    .toImage();
            light = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qGray(shot.pixel(x, y)) > 200)
                        ++light;
            return light > 20;
        },
        "the message drawn on screen");
    EXPECT_GT(light, 20) << "the message's strokes in the bar's light text colour";
}
