// The home frame on screen at the three design sizes, folded, and with the head
// menu open. Set TESSARY_SHOTS_DIR to keep the pictures.
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/fold_handle.h"
#include "app/home/sidebar/view.h"
#include "app/home/system/analysis/feature_section.h"
#include "app/home/view.h"
#include "common/app_providers.h"
#include "ex/ex_anim.h"
#include "gui/elided_label.h"
#include "gui/navigator.h"
#include "home_fixture.h"
#include "state.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

using HomeRenderTest = HomeFrameTest;

// The grab is checked for a null picture even when no directory is set, so each caller also tests
// that the window can be drawn. Only a set TESSARY_SHOTS_DIR leads to a file: the directory is
// made first because saving does not create it.
void keep(QWidget *window, const QString &name)
{
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("TESSARY_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }
}

// Every sidebar label is laid out whole inside its row.
bool sidebarFits()
{
    for (SidebarRow *r : HomePage::sidebarPage()->rows()) {
        QLabel *label = r->label();
        // A label narrower than its size hint has its text cut; one that is wide enough can still
        // run out of the row, so both sides are tested. A sidebar without rows counts as fitting.
        if (label->width() < label->sizeHint().width() || label->geometry().right() > r->contentsRect().right())
            return false;
    }
    return true;
}

void expectSidebarFits()
{
    // The wait gives the layout time to settle but can only say that some label failed. The loop
    // after it repeats the two checks with each label's text, so a failure names the label and its
    // widths.
    EXPECT_TRUE(waitUntil(sidebarFits, "every sidebar label laid out whole in its row"));
    for (SidebarRow *r : HomePage::sidebarPage()->rows()) {
        QLabel *label = r->label();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), r->contentsRect().right()) << label->text().toStdString();
    }
}

TEST_F(HomeRenderTest, LandingFrameAtEachDesignSize)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        // The frame of the previous size is closed first, so that openHome builds and lays out the
        // next one at the new size.
        closeAll();
        useDesignSize(size);
        openHome();
        expectSidebarFits();
        auto *content = home->findChild<QWidget *>(QStringLiteral("home_content"));
        // Mapping the point at x = width gives the content's right edge in the frame's
        // coordinates; the extra pixel leaves room for rounding.
        EXPECT_LE(content->mapTo(home, QPoint(content->width(), 0)).x(), window->width() + 1)
            << "the content area fits the window";
        for (auto *card : home->findChildren<FeatureCard *>()) {
            EXPECT_FALSE(card->titleLabel()->isElided());
            EXPECT_FALSE(card->subtitleLabel()->isElided());
        }
        keep(window.get(), QStringLiteral("home_%1").arg(size.label));
    }
}

TEST_F(HomeRenderTest, FoldedFrameAndOpenPage)
{
    openHome();
    click(home->foldHandle());
    ASSERT_TRUE(waitUntil([] { return appState().sidebarShow(); }, 2000));
    EXPECT_EQ(home->sidebarSlot()->width(), 0);
    keep(window.get(), QStringLiteral("home_folded"));
    click(home->foldHandle());
    ASSERT_TRUE(waitUntil([] { return appState().sidebarShow(); }, 2000));
    clickRow(feature(FeatureId::Lecture).label);
    ASSERT_TRUE(waitUntil([this] { return currentTitle() == feature(FeatureId::Lecture).label; },
                          "the lecture page on screen"));
    // The sidebar has been folded and opened again by now, so this checks that its labels get
    // their full width back.
    expectSidebarFits();
    keep(window.get(), QStringLiteral("home_page_open"));
}

TEST_F(HomeRenderTest, HeadMenuOpen)
{
    openHome();
    clickRow(feature(FeatureId::Exam).label);
    QWidget *head = currentPage()->findChild<QWidget *>(QStringLiteral("head_image"));
    ASSERT_NE(head, nullptr);
    click(head);
    // The greeting label identifies the menu: topContent may still be another widget right after
    // the click, and its pointer is taken only once the label is found in it.
    ASSERT_TRUE(
        waitUntil([] { return Navigator::instance().topContent()->findChild<QLabel *>(QStringLiteral("greeting")); }));
    QWidget *menu = Navigator::instance().topContent();
    // Sizes and picture are taken after the entrance has ended, so that they show the menu at
    // rest.
    ASSERT_TRUE(waitMenuEntrance(menu));
    auto *greeting = menu->findChild<QLabel *>(QStringLiteral("greeting"));
    EXPECT_GE(greeting->width(), greeting->sizeHint().width());
    auto *button = menu->findChild<QPushButton *>(QStringLiteral("logout_button"));
    EXPECT_GE(button->width(), button->sizeHint().width());
    keep(window.get(), QStringLiteral("home_head_menu"));
}

} // namespace
