// The landing page's feature cards.
#include "../support/test_util.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/system/analysis/feature_section.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "gui/elided_label.h"
#include "gui/embedded_picture.h"
#include "home_fixture.h"

#include <QDir>
#include <QImage>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using CardsTest = HomeFrameTest;

// Null when the home page is not open or has no card of that name, so callers can poll with it
// inside a wait. The name is only the ending of the object name: "exam" finds "feature_card_exam".
FeatureCard *card(HomePage *home, const char *name)
{
    return home ? home->findChild<FeatureCard *>(QStringLiteral("feature_card_%1").arg(QLatin1String(name))) : nullptr;
}

TEST_F(CardsTest, LandingTabShowsTheFourCardsWithTheirTexts)
{
    openHome();
    struct Case
    {
        const char *name;
        const char *title;
        const char *subtitle;
    };
    const Case cases[] = {{"exam", "面试模拟", "智能模拟面试\n锻炼面试技巧"},
                          {"lecture", "讲义学习", "系统化学习\n提高专业能力"},
                          {"note", "题本学习", "针对性学习\n提高答题水平"},
                          {"psychology", "心理测试", "了解自我\n职业规划指导"}};
    // Stays -1 until the first card has been measured, so the gap check starts with the second
    // card.
    int previousRight = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FeatureCard *f = card(home, c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->size(), QSize(260, 260));
        EXPECT_EQ(f->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(f->subtitleLabel()->text(), QString::fromUtf8(c.subtitle));
        EXPECT_FALSE(f->titleLabel()->isElided());
        EXPECT_FALSE(f->subtitleLabel()->isElided()) << "both subtitle lines fit";
        if (previousRight >= 0) {
            // QRect::right() is the last pixel inside the card, hence the extra 1. A card at x = 0
            // and 260 wide has its right at 259; the next one at 290 gives 290 - 259 - 1 = 30.
            EXPECT_EQ(f->x() - previousRight - 1, 30) << "gap between cards";
        }
        previousRight = f->geometry().right();
    }
}

// From the login to the home frame no picture is decoded: the cards draw pixels
// compiled in at their size, and pages that are not shown read nothing.
TEST_F(CardsTest, HomeFrameDecodesNoPictureUntilAPageIsShown)
{
    // The pixmap cache is shared by the whole process, so a picture left there by an earlier test
    // would count as decoded here.
    QPixmapCache::clear();
    openHome();
    const char *names[] = {"exam", "lecture", "note", "psychology"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        FeatureCard *f = card(home, name);
        ASSERT_NE(f, nullptr);
        const QImage compiled =
            embeddedPicture(QStringLiteral(":/assets/images/home_%1_pg.png").arg(QLatin1String(name)));
        ASSERT_FALSE(compiled.isNull());
        EXPECT_EQ(f->picture().size(), f->size()) << "drawn at the size shown";
        // Compares addresses, not pixels: equal pointers mean that both images share one buffer.
        // constBits() is needed for this, since bits() could detach the image and give it a copy
        // of its own.
        EXPECT_EQ(f->picture().constBits(), compiled.constBits()) << "the compiled-in pixels, not a decoded copy";
    }
    const QString images = QStringLiteral(":/assets/images/");
    QPixmap found;
    for (const QString &file : QDir(images).entryList(QDir::Files))
        EXPECT_FALSE(QPixmapCache::find(images + file, &found)) << qPrintable(file) << " decoded for the home frame";

    click(card(home, "psychology"));
    // Also backs the loop above: it shows that a decoded picture is cached under its full resource
    // path. Under another key the loop would find nothing and pass whatever had been decoded.
    ASSERT_TRUE(waitUntil([] { return QPixmapCache::find(QStringLiteral(":/assets/images/psy_page_bg.png"), nullptr); },
                          "the psychology page's background read once the page is shown"));
}

TEST_F(CardsTest, InterviewCardAfterTheSidebarEntryShowsTheSamePage)
{
    openHome();
    clickRow(QStringLiteral("面试模拟"));
    // Kept to be compared by address below: the card must lead back to this very page, not to a
    // second one built alike.
    QWidget *sidebarPage = currentPage();
    // Back to the landing tab is not possible by clicks; open it by its entry.
    TabBarLogic::addPage(makeSidebarTree(QStringLiteral("analytics"), QStringLiteral("数据分析"), nullptr));
    // The card is looked up again on every poll, because it may not exist or be visible yet when
    // the tab has just been added.
    ASSERT_TRUE(waitUntil(
        [this] {
            FeatureCard *exam = card(home, "exam");
            return exam && exam->isVisible();
        },
        "the landing page's cards"));
    click(card(home, "exam"));
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("数据分析"), QStringLiteral("面试模拟")}));
    EXPECT_EQ(currentPage(), sidebarPage);
    EXPECT_TRUE(sidebarPage->isVisible());
}

TEST_F(CardsTest, CardsOpenTheirTabsWithoutMovingTheSidebarHighlight)
{
    struct Case
    {
        const char *card;
        const char *tab;
    };
    // The tab name is not always the card's title: the "note" card is titled 题本学习 but opens 查看题本.
    const Case cases[] = {
        {"exam", "面试模拟"}, {"lecture", "讲义学习"}, {"note", "查看题本"}, {"psychology", "心理测试"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        // Each case reopens the frame, so a tab opened by the previous card cannot satisfy the
        // checks of this one.
        closeAll();
        openHome();
        // Puts the highlight on an entry that none of the cards opens, so any move caused by a
        // card click would show.
        clickRow(QStringLiteral("设置"));
        TabBarLogic::addPage(makeSidebarTree(QStringLiteral("analytics"), QStringLiteral("数据分析"), nullptr));
        ASSERT_TRUE(waitUntil(
            [&] {
                FeatureCard *shown = card(home, c.card);
                return shown && shown->isVisible();
            },
            "the landing page's cards"));
        click(card(home, c.card));
        EXPECT_EQ(tabNames().last(), QString::fromUtf8(c.tab));
        EXPECT_EQ(currentTitle(), QString::fromUtf8(c.tab));
        EXPECT_EQ(SidebarLogic::selectName()(), QStringLiteral("设置"));
        EXPECT_TRUE(row(QStringLiteral("设置"))->isSelected());
        EXPECT_EQ(tabs()->tabs.get().last()->color, QColor(Qt::black)) << "a card's entry has no colour";
    }
}

TEST_F(CardsTest, QuestionBookCardAndSidebarEntryGiveTwoTabs)
{
    openHome();
    click(card(home, "note"));
    QWidget *fromCard = currentPage();
    clickRow(QStringLiteral("题本学习"));
    QWidget *fromSidebar = currentPage();
    EXPECT_EQ(tabNames(),
              (QStringList{QStringLiteral("数据分析"), QStringLiteral("查看题本"), QStringLiteral("题本学习")}));
    EXPECT_NE(fromCard, fromSidebar);
    EXPECT_TRUE(fromSidebar->isVisible());
    // The card's page is hidden but not destroyed when another tab comes forward; its pointer has
    // to stay valid for this check.
    EXPECT_FALSE(fromCard->isVisible());
}

TEST_F(CardsTest, MissingPictureShowsTheGreyBoxUnderTheTexts)
{
    FeatureCard missing(QStringLiteral(":/assets/images/no_such_picture.png"), QColor(0xF44336), {},
                        QStringLiteral("第一行\n第二行"), QStringLiteral("标题"));
    ASSERT_TRUE(missing.imageMissing());
    QImage image(missing.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so whatever the card does not paint
    // stays transparent. The corner check below depends on that and on the transparent fill.
    missing.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A point clear of the accent bar, which covers x 24 to 121 and y 70 to 76; the next check
    // samples inside it.
    EXPECT_EQ(image.pixelColor(200, 30), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(image.pixelColor(60, 73), QColor(0xF4, 0x43, 0x36)) << "the accent bar is drawn over it";
    // The broken-image icon: drawn pixels beside the texts and the accent bar.
    const QRect bar(24, 70, 98, 7);
    const QRect title = missing.titleLabel()->geometry(), subtitle = missing.subtitleLabel()->geometry();
    int iconPixels = 0;
    // The margin of 12 pixels on each side (260 - 12 = 248) keeps the rounded corners out of the
    // count. Each remaining pixel that is not the box's grey adds one.
    for (int y = 12; y < 248; ++y)
        for (int x = 12; x < 248; ++x)
            if (!bar.contains(x, y) && !title.contains(x, y) && !subtitle.contains(x, y))
                iconPixels += image.pixelColor(x, y) != QColor(0xEE, 0xEE, 0xEE);
    EXPECT_GT(iconPixels, 40) << "the broken-image icon is drawn";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    // The card itself is never shown, so isVisible() would be false; isVisibleTo() asks whether
    // the label would appear along with the card.
    EXPECT_TRUE(missing.titleLabel()->isVisibleTo(&missing));
    EXPECT_TRUE(missing.subtitleLabel()->isVisibleTo(&missing));
}

TEST_F(CardsTest, LongSubtitleIsCutAfterTwoLines)
{
    FeatureCard long_(QString(), QColor(0x2196F3), {},
                      QStringLiteral("这是一段很长的说明文字，它会换到第二行，然后还有更多的内容需要被省略"),
                      QStringLiteral("标题"));
    long_.show();
    EXPECT_TRUE(long_.subtitleLabel()->isElided());
    EXPECT_LE(long_.subtitleLabel()->geometry().bottom(), 112 + 120);
}

TEST_F(CardsTest, RowScrollsSidewaysOnlyWhenTooNarrow)
{
    // One section serves all widths, so the loop also checks that the scroll bar goes away again
    // once the row fits.
    FeatureSection section;
    struct Case
    {
        int width;
        bool scrolls;
    };
    // Between the narrowest and the designed width the gaps give way and nothing scrolls.
    for (const Case c : {Case{800, true}, Case{FeatureSection::narrowestRowWidth() - 1, true},
                         Case{FeatureSection::narrowestRowWidth(), false}, Case{1140, false},
                         Case{FeatureSection::rowWidth(), false}, Case{1500, false}}) {
        SCOPED_TRACE(c.width);
        section.resize(c.width, 500);
        section.show();
        QScrollBar *bar = section.scrollArea()->horizontalScrollBar();
        // A maximum above 0 means that the row is wider than the viewport.
        EXPECT_EQ(bar->maximum() > 0, c.scrolls);
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        if (!c.scrolls) {
            const auto *first = section.findChild<FeatureCard *>(QStringLiteral("feature_card_exam"));
            const auto *last = section.findChild<FeatureCard *>(QStringLiteral("feature_card_psychology"));
            // The cards sit inside the scroll area, so their own x() would not be relative to the
            // section; mapTo() makes both margins comparable.
            const int left = first->mapTo(&section, QPoint(0, 0)).x();
            // Free pixels to the right of the last card. At width 1140 the section's last pixel is
            // 1139, so a card ending at 1129 leaves 10.
            const int right = c.width - 1 - last->mapTo(&section, QPoint(last->width() - 1, 0)).x();
            // An odd number of spare pixels cannot be split evenly, hence the tolerance of 1.
            EXPECT_NEAR(left, right, 1) << "the row is centred";
            EXPECT_GE(left, 0);
            EXPECT_GE(right, 0) << "the last card whole";
        }
    }
}

} // namespace
