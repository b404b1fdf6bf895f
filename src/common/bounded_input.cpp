/*
 * Checks the size and bracket depth of JSON bytes in one flat scan, and only then hands them to
 * the parser. A refusal and a syntax error both come back as nullopt, with the reason written
 * where the caller passed a place for it.
 */
#include "bounded_input.h"

#include <algorithm>

QString jsonBoundsError(const QByteArray &bytes, qsizetype maxBytes)
{
    if (bytes.size() > maxBytes)
        return QStringLiteral("the JSON text is %1 bytes long, more than the %2 allowed")
            .arg(bytes.size())
            .arg(maxBytes);
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // A backslash covers just the byte after it: in "a\"[" the escaped quote does not end
            // the string, so the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested after the increment, so 64 open levels pass and the 65th is refused.
            if (++depth > kJsonMaxDepth)
                return QStringLiteral("the JSON text is nested deeper than %1 levels").arg(kJsonMaxDepth);
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1); // an unbalanced close is the parser's to refuse
        }
    }
    return {};
}

std::optional<json> readJson(const QByteArray &bytes, QString *error, qsizetype maxBytes)
{
    const QString refused = jsonBoundsError(bytes, maxBytes);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; a syntax error gives a discarded value
    // instead.
    json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        if (error)
            *error = QStringLiteral("the text is not JSON");
        return std::nullopt;
    }
    return parsed;
}

std::optional<json> parseJson(const QByteArray &bytes)
{
    return readJson(bytes);
}
