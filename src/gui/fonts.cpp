/*
 * Font requests are resolved through Qt's substitution lists, and the compiled-in faces are added
 * to the font database. setUpFontFamilies has to come first: run after registerBundledFaces, it
 * would rebuild the digit list without the bundled face.
 */
#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Chinese texts: Noto Sans CJK SC on Linux, the system's own faces on Windows.
QStringList cjkFaces()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
            QStringLiteral("WenQuanYi Micro Hei")};
}

void substituteDigitFaces(const QStringList &bundled)
{
    // insertSubstitutions appends to an existing list, so without this removal the second call
    // would put the bundled digit face behind the fallbacks from the first.
    QFont::removeSubstitutions(QStringLiteral("Anton-Regular"));
    QFont::insertSubstitutions(QStringLiteral("Anton-Regular"),
                               bundled + QStringList{QStringLiteral("Bebas Neue")} + cjkFaces());
}

} // namespace

void setUpFontFamilies()
{
    const QStringList cjk = cjkFaces();
    for (const char *family : {"PingFang SC", "OPPOSans", "Microsoft YaHei UI"})
        QFont::insertSubstitutions(QString::fromLatin1(family), cjk);
    substituteDigitFaces({});

    QFont base(QStringLiteral("Noto Sans CJK SC"));
    base.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei UI")});
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

void registerBundledFaces()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.otf"));
    const int digits = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/TimerDigits.otf"));
    // A failed load returns -1, and the list made without a bundled face stays in force.
    if (digits >= 0)
        substituteDigitFaces(QFontDatabase::applicationFontFamilies(digits));
}

void registerAppFonts()
{
    setUpFontFamilies();
    registerBundledFaces();
}
