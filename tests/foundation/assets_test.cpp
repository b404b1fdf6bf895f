#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "app/launch/launch_logo.h"
#include "gui/icons.h"

// Every picture a screen names is compiled in and decodes.
TEST(Assets, EveryNamedPictureLoadsFromTheResources)
{
    const char *names[] = {"exam_banner_logo.png", "cat.jpeg",
                           "home_exam_pg.png",     "home_lecture_pg.png",
                           "home_note_pg.png",     "home_psychology_pg.png",
                           "exam_page_bg.png",     "no_questions_bg.jpg",
                           "question_icon.png",    "lecture_page_bg.png",
                           "note_page_bg.png",     "psy_page_bg.png",
                           "app_logo.png"};
    for (const char *name : names) {
        const QImage image(QStringLiteral(":/assets/images/") + QString::fromLatin1(name));
        EXPECT_FALSE(image.isNull()) << name;
    }
}

// The launch screen draws its logo from pixels compiled in at build time: they must be
// the picture's own, colour for colour, not a stale or byte-swapped copy.
TEST(Assets, TheCompiledInLaunchLogoIsTheLogoPicture)
{
    const QImage asset =
        QImage(QStringLiteral(":/assets/images/app_logo.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage compiled = LaunchLogo::picture();
    ASSERT_FALSE(asset.isNull());
    EXPECT_EQ(compiled.size(), asset.size());
    EXPECT_EQ(compiled.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(compiled == asset);
}

TEST(Assets, IconFontAndDesignedFamiliesResolve)
{
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Material Icons")));
    for (const char *icon :
         {"menu_book", "person_outline", "psychology_outlined", "smart_toy", "app_registration_outlined",
          "settings_outlined", "library_books", "analytics", "info_outline", "system_update"})
        EXPECT_TRUE(MaterialIcons::exists(QString::fromLatin1(icon))) << icon;
    // The face behind a designed family name draws Chinese text.
    const QFontMetrics metrics{QFont(QStringLiteral("PingFang SC"))};
    EXPECT_TRUE(metrics.inFont(QChar(0x6F84))) << "澄";
}

namespace {
int inkOf(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return ink;
}
} // namespace

TEST(MaterialIconsTest, OutlinedNamesDrawTheOutlinedGlyphOfTheirBaseName)
{
    // Filled and outlined books used to be the same picture (讲义学习 and 用户手册).
    const struct
    {
        const char *base;
        bool lighter; // the outline has less ink than the filled shape
    } cases[] = {{"menu_book", true}, {"settings", true}, {"psychology", true}, {"app_registration", false}};
    for (const auto &[base, lighter] : cases) {
        const QString filled = QString::fromLatin1(base);
        const QString outlined = filled + QStringLiteral("_outlined");
        SCOPED_TRACE(base);
        EXPECT_EQ(MaterialIcons::font(16, outlined).family(), QStringLiteral("Material Icons Outlined"));
        EXPECT_EQ(MaterialIcons::font(16, filled).family(), QStringLiteral("Material Icons"));
        const QImage a = MaterialIcons::pixmap(filled, 48, Qt::black, 1).toImage();
        const QImage b = MaterialIcons::pixmap(outlined, 48, Qt::black, 1).toImage();
        EXPECT_GT(inkOf(b), 100) << "the outlined glyph draws";
        EXPECT_NE(a, b) << "a picture of its own";
        if (lighter) {
            EXPECT_LT(inkOf(b), inkOf(a)) << "an outline has less ink than the filled shape";
        }
    }
}
