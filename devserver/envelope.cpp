/*
 * Builds the JSON replies of the REST service and reads values out of requests. Every envelope has
 * "code", "data" and "msg", and goes through jsonReply() and toBytes(). The reading helpers return
 * a usable value or throw BadRequest with a message that names the problem. readJson() is the
 * exception: it reports through its results, so callers outside HTTP can use it too.
 */
#include "envelope.h"

namespace devserver {

QByteArray toBytes(const json &value)
{
    // Invalid UTF-8 in a string is replaced, so building a reply does not throw because of it.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

HttpReply jsonReply(const json &body, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = toBytes(body);
    return reply;
}

HttpReply ok(const json &data)
{
    return jsonReply(json{{"code", kCodeOk}, {"data", data}, {"msg", "ok"}});
}

HttpReply fail(const QString &message, int code)
{
    return jsonReply(json{{"code", code}, {"data", nullptr}, {"msg", toStd(message)}});
}

HttpReply expired(const QString &message)
{
    return fail(message, kCodeExpired);
}

HttpReply plainReply(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

// A blank value counts as missing: it yields the fallback, which is not checked against the range,
// or throws if there is none. Both limits are inclusive: with 1 to 5, "5" passes while "6" and
// "abc" throw.
int intQuery(const HttpRequest &request, const QString &name, std::optional<int> fallback, int min, int max)
{
    const QString text = request.queryValue(name).trimmed();
    if (text.isEmpty()) {
        if (fallback)
            return *fallback;
        throw BadRequest(QStringLiteral("缺少参数 %1").arg(name));
    }
    bool okNumber = false;
    const int value = text.toInt(&okNumber);
    if (!okNumber || value < min || value > max)
        throw BadRequest(QStringLiteral("参数 %1 无效：应为 %2 到 %3 之间的整数").arg(name).arg(min).arg(max));
    return value;
}

// There are two kinds of failure. Too large or too deeply nested sets *refused; malformed JSON
// returns nullopt and leaves it untouched. Pass in an empty string, or the two cannot be told
// apart.
std::optional<json> readJson(const QByteArray &bytes, QString *refused, qint64 maxBytes)
{
    if (bytes.size() > maxBytes) {
        *refused = QStringLiteral("过大（超过 %1 字节）").arg(maxBytes);
        return std::nullopt;
    }
    // Nesting counted outside strings, in one pass without recursion.
    int depth = 0;
    // Brackets inside strings must not count: ["[["] has depth 1. The escape flag keeps \" from
    // ending a string early.
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                *refused = QStringLiteral("嵌套过深（超过 %1 层）").arg(kMaxJsonDepth);
                return std::nullopt;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. The
    // depth check comes first, so input nested too deeply never reaches the parser.
    json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

json bodyObject(const HttpRequest &request)
{
    QString refused;
    const std::optional<json> parsed = readJson(request.body, &refused);
    // Tested before the missing value, because a refused body also comes back as nullopt and would
    // get the wrong message.
    if (!refused.isEmpty())
        throw BadRequest(QStringLiteral("请求体%1").arg(refused));
    if (!parsed)
        throw BadRequest(QStringLiteral("请求体不是有效的 JSON"));
    if (!parsed->is_object())
        throw BadRequest(QStringLiteral("请求体必须是 JSON 对象"));
    return *parsed;
}

// An explicit null is treated like an absent key. A number written as 3.0 is a float to the parser
// and is rejected.
qint64 intMember(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw BadRequest(QStringLiteral("缺少字段 %1").arg(QString::fromLatin1(key)));
    if (!it->is_number_integer())
        throw BadRequest(QStringLiteral("字段 %1 必须是整数").arg(QString::fromLatin1(key)));
    return it->get<qint64>();
}

QString stringMember(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw BadRequest(QStringLiteral("缺少字段 %1").arg(QString::fromLatin1(key)));
    if (!it->is_string())
        throw BadRequest(QStringLiteral("字段 %1 必须是字符串").arg(QString::fromLatin1(key)));
    return QString::fromStdString(it->get<std::string>());
}

} // namespace devserver
