// The bounded reading of JSON from outside: the limits hold at their edges and
// nothing deep reaches the parser.
#include "../support/test_util.h"
#include "common/bounded_input.h"

#include <gtest/gtest.h>

namespace {

// Brackets balance, so for one level or more the result parses whenever the inner text is empty or
// valid: nested(2) gives [[]], which counts as two levels.
QByteArray nested(int levels, const QByteArray &inner = {})
{
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

} // namespace

TEST(BoundedJson, RefusesDeepOrLongTextBeforeParsingAndCountsNestingOutsideStringsOnly)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        bool parses;
        QString error; // part of the reason when refused
    };
    const QString tooDeep = QStringLiteral("nested deeper than 64 levels");
    // Several rows sit exactly on an edge. The mixed row is one object around 64 arrays, 65 in
    // all. After the escaped backslash the string has ended, so its outer array plus 64 more also
    // make 65. A hundred stray closes must not take the count below zero, or 65 opens would only
    // reach -35. For size, the two quotes count too: the limit minus 2 letters fits exactly, the
    // limit minus 1 is one byte over.
    const Case cases[] = {
        {"64 levels", nested(kJsonMaxDepth), true, {}},
        {"65 levels", nested(kJsonMaxDepth + 1), false, tooDeep},
        {"65 levels of objects and arrays mixed", QByteArray(R"({"a":)") + nested(kJsonMaxDepth) + "}", false, tooDeep},
        {"100,000 levels", nested(100000), false, tooDeep},
        {"100,000 levels, never closed", QByteArray(100000, '{'), false, tooDeep},
        {"brackets inside a string", "[\"" + QByteArray(1000, '[') + "\"]", true, {}},
        {"an escaped quote keeps the string open", "[\"\\\"" + QByteArray(1000, '{') + "\"]", true, {}},
        {"an escaped backslash closes it", "[\"\\\\\"," + nested(kJsonMaxDepth) + "]", false, tooDeep},
        {"unbalanced closes do not buy depth", QByteArray(100, ']') + nested(kJsonMaxDepth + 1), false, tooDeep},
        {"not JSON", "{oops", false, QStringLiteral("not JSON")},
        {"one byte over the size limit", "\"" + QByteArray(kJsonMaxBytes - 1, 'x') + "\"", false,
         QStringLiteral("more than the %1 allowed").arg(kJsonMaxBytes)},
        {"at the size limit", "\"" + QByteArray(kJsonMaxBytes - 2, 'x') + "\"", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<json> parsed = readJson(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.parses) << error.toStdString();
        if (!c.parses) {
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        }
        // The bounds check looks at size and depth only, so the malformed text passes it and is
        // refused later, by the parser.
        EXPECT_EQ(jsonBoundsError(c.text).isEmpty(), c.parses || c.error == QStringLiteral("not JSON"));
        // The plain reader is the same reader: no second, unbounded way in.
        EXPECT_EQ(parseJson(c.text).has_value(), c.parses);
    }
    // A caller's own, smaller limit.
    EXPECT_FALSE(readJson("[1,2,3]", nullptr, 6).has_value());
    // The text is 7 bytes long, so 7 is still allowed and 6 is not. A null error pointer is
    // accepted.
    EXPECT_TRUE(readJson("[1,2,3]", nullptr, 7).has_value());
}
