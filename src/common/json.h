#pragma once
// JSON helpers at the edge between nlohmann::ordered_json and Qt strings.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

using json = nlohmann::ordered_json;

inline QString qstr(const std::string &s)
{
    return QString::fromStdString(s);
}

inline std::string sstr(const QString &s)
{
    return s.toStdString();
}

// Compact JSON text (non-ASCII kept as UTF-8).
inline QString jsonText(const json &j)
{
    return QString::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The text form of a JSON value as a person would read it: strings unquoted,
// null as "null", everything else as JSON.
inline QString jsonDisplay(const json &j)
{
    if (j.is_string())
        return qstr(j.get<std::string>());
    return jsonText(j);
}

// Parses text as JSON; nullopt when it does not parse or is beyond the bounds of
// bounded_input.h (the same reader as readJson(), without the reason).
std::optional<json> parseJson(const QByteArray &bytes);

// Strict member readers: absent or null gives the fallback, a value of another
// type throws AppError naming the member.
QString jsonString(const json &object, const char *key, const QString &fallback = {});
std::optional<QString> jsonOptString(const json &object, const char *key);
qint64 jsonInt(const json &object, const char *key, qint64 fallback = 0);
double jsonNumber(const json &object, const char *key, double fallback = 0.0);
// Member lookup that treats a non-object as having no members.
const json *jsonMember(const json &object, const char *key);
