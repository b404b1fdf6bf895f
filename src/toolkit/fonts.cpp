/*
 * Loads the compiled-in faces, adds substitution lists that Qt consults when a requested family is
 * missing, and sets a 14-pixel default font; it needs a live QGuiApplication.
 */
#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

void registerAppFonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.otf"));
    const int digits = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/TimerDigits.otf"));

    // Chinese texts: Noto Sans CJK SC on Linux, the system's own faces on Windows.
    const QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"),
                          QStringLiteral("PingFang SC"), QStringLiteral("WenQuanYi Micro Hei")};
    for (const char *family : {"PingFang SC", "OPPOSans", "Microsoft YaHei UI"})
        QFont::insertSubstitutions(QString::fromLatin1(family), cjk);

    QStringList digitFaces;
    // addApplicationFont returns -1 on failure. The list then simply starts at Bebas Neue, so
    // digits still have somewhere to go. On success the family name is read from the font itself
    // and comes first.
    if (digits >= 0)
        digitFaces << QFontDatabase::applicationFontFamilies(digits);
    digitFaces << QStringLiteral("Bebas Neue") << cjk;
    QFont::insertSubstitutions(QStringLiteral("Anton-Regular"), digitFaces);

    QFont base(QStringLiteral("Noto Sans CJK SC"));
    base.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei UI")});
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}
