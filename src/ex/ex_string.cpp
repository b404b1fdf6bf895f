/*
 * Parses six hex digits into an opaque colour; a wrong length or unreadable number gives an
 * invalid QColor.
 */
#include "ex_string.h"

QColor toColor(const QString &hex)
{
    QString digits = hex;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok || digits.size() != 6)
        return QColor();
    return QColor::fromRgb(0xFF000000u | rgb);
}
