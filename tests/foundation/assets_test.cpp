#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "toolkit/icons.h"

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
