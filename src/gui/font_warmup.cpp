#include "font_warmup.h"

#include <QFontMetricsF>

void warmFonts(const QList<QFont> &fonts, const QString &sample)
{
    // A font held keeps its engines referenced: the cache does not drop them meanwhile.
    static QList<QFont> kept;
    for (const QFont &font : fonts) {
        QFontMetricsF(font).horizontalAdvance(sample);
        kept << font;
    }
}
