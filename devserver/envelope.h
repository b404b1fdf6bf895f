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

// The request body as a JSON object; fails for anything else.
json bodyObject(const HttpRequest &request);
// Members of a body object: required, of exactly the stated JSON type.
qint64 intMember(const json &object, const char *key);
QString stringMember(const json &object, const char *key);

} // namespace devserver
