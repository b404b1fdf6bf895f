/*
 * Reads members out of decoded JSON objects by name and type. Each typed reader looks its member
 * up with jsonMember(), takes absent and null as the same case, and checks the stored type before
 * converting; a mismatch goes to wrongType(), which throws.
 */
#include "json.h"

#include "toolkit/app_error.h"

namespace {

const char *typeName(const json &j)
{
    return j.type_name();
}

// The message carries the member's name and JSON type, not its value. The library calls integers
// and fractions alike "number", so 1.5 read by jsonInt() is reported as number, not an integer.
[[noreturn]] void wrongType(const char *key, const char *expected, const json &value)
{
    throw AppError(
        QStringLiteral("member \"%1\" is %2, not %3")
            .arg(QString::fromLatin1(key), QString::fromLatin1(typeName(value)), QString::fromLatin1(expected)));
}

} // namespace

// The result points into `object` itself: use it while the object lives and its members are not
// added to or removed.
const json *jsonMember(const json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end())
        return nullptr;
    return &*it;
}

QString jsonString(const json &object, const char *key, const QString &fallback)
{
    const json *v = jsonMember(object, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_string())
        wrongType(key, "a string", *v);
    return qstr(v->get<std::string>());
}

std::optional<QString> jsonOptString(const json &object, const char *key)
{
    const json *v = jsonMember(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        wrongType(key, "a string", *v);
    return qstr(v->get<std::string>());
}

qint64 jsonInt(const json &object, const char *key, qint64 fallback)
{
    const json *v = jsonMember(object, key);
    if (!v || v->is_null())
        return fallback;
    // The parser stores non-negative integers as unsigned, so these are range-checked before the
    // cast: 9223372036854775808 is one too large for qint64 and throws instead of turning
    // negative.
    if (v->is_number_unsigned()) {
        if (v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            wrongType(key, "a 64-bit integer", *v);
        return qint64(v->get<std::uint64_t>());
    }
    if (!v->is_number_integer())
        wrongType(key, "an integer", *v);
    return v->get<std::int64_t>();
}

double jsonNumber(const json &object, const char *key, double fallback)
{
    const json *v = jsonMember(object, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_number())
        wrongType(key, "a number", *v);
    return v->get<double>();
}
