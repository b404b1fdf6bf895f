#pragma once
// The REST reply envelope {"code", "data", "msg"} and strict readers of request
// input. A reader that finds bad input throws BadRequest with the message the
// client is shown.
#include "dev_server.h"
#include "http_front.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace devserver {

inline constexpr int kCodeOk = 0;
inline constexpr int kCodeError = 7;
inline constexpr int kCodeExpired = 10;

// Bounds on what a client may send: a request body, a dialogue message, and the
// nesting of JSON in either (the parsed tree is copied and printed by recursive
// code, so a deep one would overflow the stack).
inline constexpr qint64 kMaxBodyBytes = 1024 * 1024;
inline constexpr int kMaxJsonDepth = 64;

class BadRequest : public std::runtime_error
{
public:
    explicit BadRequest(const QString &message) : std::runtime_error(message.toStdString()), text(message) { }
    QString text;
};

QByteArray toBytes(const json &value);
std::string toStd(const QString &text);

HttpReply jsonReply(const json &body, int status = 200);
HttpReply ok(const json &data);
HttpReply fail(const QString &message, int code = kCodeError);
HttpReply expired(const QString &message);
HttpReply plainReply(int status, const QByteArray &contentType, const QByteArray &body);

// Query parameters. A missing or empty parameter gives the fallback, or fails
// when there is none; anything but a decimal integer in [min, max] fails.
int intQuery(const HttpRequest &request, const QString &name, std::optional<int> fallback, int min, int max);

// JSON text from a client, refused (nullopt, with the reason in `refused`) when it is
// longer than maxBytes or nested deeper than kMaxJsonDepth; checked before parsing.
// A text that does not parse gives nullopt with `refused` left empty.
std::optional<json> readJson(const QByteArray &bytes, QString *refused, qint64 maxBytes = kMaxBodyBytes);

// The request body as a JSON object; fails for anything else.
json bodyObject(const HttpRequest &request);
// Members of a body object: required, of exactly the stated JSON type.
qint64 intMember(const json &object, const char *key);
QString stringMember(const json &object, const char *key);

} // namespace devserver
