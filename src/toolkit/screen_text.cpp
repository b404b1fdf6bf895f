/*
 * Cuts text to a character limit that includes the ellipsis.
 */
#include "screen_text.h"

QString screenText(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    // With a limit of 300, 299 units stay, or 298 when the 299th is the first half of a surrogate
    // pair.
    qsizetype keep = qMax<qsizetype>(0, maxChars - 1);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}
