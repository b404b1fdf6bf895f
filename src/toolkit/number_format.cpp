/*
 * Turns a double into text that parses back to the same value, spelling out NaN and the infinities
 * itself.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>

QString formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // A whole 1920 comes out bare and gains its ".0" below, while 1e+30 is left alone for its
    // exponent.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}
