/*
 * An icon name is turned into a code point, and that into one character of text drawn with an icon
 * font. glyph() and font() each work from the name, so both must be given the same one, or the
 * character may be drawn by the wrong face. pixmap() and IconLabel::apply() pair them that way.
 */
#include "icons.h"

#include "accessible.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>

namespace {

struct CodePoint
{
    const char *name;
    char32_t code;
};

const CodePoint kCodePoints[] = {
#include "material_icon_codepoints.inc"
};

const QHash<QString, char32_t> &table()
{
    static const QHash<QString, char32_t> map = [] {
        QHash<QString, char32_t> m;
        for (const CodePoint &cp : kCodePoints)
            m.insert(QString::fromLatin1(cp.name), cp.code);
        return m;
    }();
    return map;
}

const QString kOutlinedSuffix = QStringLiteral("_outlined");

// A name that ends in "_outlined" is drawn by the outlined face, under the code
// point of its base name (both faces share them).
bool drawnOutlined(const QString &name)
{
    // Asked once and kept for the whole run: if the outlined face is registered after the first
    // call, outlined names stay with the filled face.
    static const bool outlinedFace = QFontDatabase::hasFamily(QStringLiteral("Material Icons Outlined"));
    return outlinedFace && name.endsWith(kOutlinedSuffix) && !name.startsWith(kOutlinedSuffix);
}

// Tries the exact name first, then ever looser matches; 0 means none was found. For
// "info_outlined" the order is that name, "info" if the outlined face is present, "info_outline",
// then "info".
char32_t lookup(const QString &name)
{
    const auto &t = table();
    if (auto it = t.find(name); it != t.end())
        return *it;
    if (drawnOutlined(name)) {
        if (auto it = t.find(name.chopped(kOutlinedSuffix.size())); it != t.end())
            return *it;
    }
    if (name.endsWith(QLatin1String("_outlined"))) {
        const QString base = name.left(name.size() - 9);
        if (auto it = t.find(base + QLatin1String("_outline")); it != t.end())
            return *it;
        if (auto it = t.find(base); it != t.end())
            return *it;
    }
    // The recursion ends after one step, since the swapped name does not match this test.
    if (name == QLatin1String("exit_fullscreen"))
        return lookup(QStringLiteral("fullscreen_exit"));
    return 0;
}

} // namespace

namespace MaterialIcons {

bool exists(const QString &name)
{
    return lookup(name) != 0;
}

QString glyph(const QString &name)
{
    const char32_t code = lookup(name);
    if (!code)
        return QString();
    return QString::fromUcs4(&code, 1);
}

QFont font(qreal pixelSize, const QString &name)
{
    QFont f(drawnOutlined(name) ? QStringLiteral("Material Icons Outlined") : QStringLiteral("Material Icons"));
    // A pixel size must be above zero: 0.4 rounds to 0 and is raised to 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps Qt from taking a glyph this face lacks from some other font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QPixmap pixmap(const QString &name, qreal pixelSize, const QColor &color, qreal devicePixelRatio)
{
    const int side = qMax(1, qRound(pixelSize));
    // Allocated in device pixels but painted in logical ones: size 24 at ratio 2 gives 48 by 48
    // pixels, while the text rectangle below stays 24 by 24.
    QPixmap pm(QSize(side, side) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font(pixelSize, name));
    p.setPen(color);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, glyph(name));
    return pm;
}

QIcon icon(const QString &name, qreal pixelSize, const QColor &color)
{
    return QIcon(pixmap(name, pixelSize, color));
}

} // namespace MaterialIcons

IconLabel::IconLabel(const QString &name, qreal pixelSize, const QColor &color, QWidget *parent)
    : QLabel(parent), m_name(name), m_size(pixelSize), m_color(color)
{
    setAlignment(Qt::AlignCenter);
    // Its text is a glyph of the icon font, not words: a decoration unless named.
    installAccessibleFactories();
    apply();
}

void IconLabel::setIcon(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    apply();
}

void IconLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    apply();
}

void IconLabel::setIconSize(qreal pixelSize)
{
    m_size = pixelSize;
    apply();
}

// Font and text are set together because a new name can change the face as well as the character.
// An unknown name leaves the text empty, yet the label keeps its fixed square in the layout.
void IconLabel::apply()
{
    setFont(MaterialIcons::font(m_size, m_name));
    setText(MaterialIcons::glyph(m_name));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_color);
    setPalette(pal);
    const int side = qMax(1, qRound(m_size));
    setFixedSize(side, side);
}
