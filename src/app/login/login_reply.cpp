/*
 * Turns the JSON of the captcha and login replies into plain structs, then copies a login into the
 * stored record. The checks run before a result is returned, so a malformed reply throws and the
 * caller gets no half-filled struct. An empty id or token is no error: it returns early with the
 * rest at defaults.
 */
#include "login_reply.h"

#include "toolkit/app_error.h"

#include <QRegularExpression>

namespace {

qint64 decimalId(const json &user)
{
    const QString text = jsonString(user, "email");
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Both tests are needed: toLongLong() accepts " 42" with its space, which the pattern refuses,
    // while a row of twenty nines matches the pattern but overflows and clears ok.
    if (!decimal.match(text).hasMatch() || !ok)
        throw AppError(QStringLiteral("\"email\" is not a decimal number: \"%1\"").arg(text));
    return value;
}

} // namespace

CaptchaReply CaptchaReply::fromJson(const json &reply)
{
    const json *id = jsonMember(reply, "captchaId");
    if (!id || !id->is_string())
        throw AppError(QStringLiteral("captchaId is missing"));
    CaptchaReply out;
    out.id = qstr(id->get<std::string>());
    if (!out.id.isEmpty())
        out.picture = jsonString(reply, "picPath");
    return out;
}

LoginReply LoginReply::fromJson(const json &reply)
{
    const json *token = jsonMember(reply, "token");
    if (!token || !token->is_string())
        throw AppError(QStringLiteral("token is missing from the reply"));
    LoginReply out;
    out.token = qstr(token->get<std::string>());
    if (out.token.isEmpty())
        return out;
    const json *user = jsonMember(reply, "user");
    if (!user || !user->is_object())
        throw AppError(QStringLiteral("user is missing from the reply"));
    const auto name = jsonOptString(*user, "userName");
    const auto phone = jsonOptString(*user, "phone");
    if (!name || !phone)
        throw AppError(QStringLiteral("user.userName or user.phone is missing"));
    out.user = *name;
    out.examCode = *phone;
    out.id = decimalId(*user);
    out.classId = jsonInt(*user, "classId", 0);
    return out;
}

void LoginReply::applyTo(LoginData &record) const
{
    // Only these five fields are overwritten; whatever else the record holds stays.
    record.token = token;
    record.user = user;
    record.examCode = examCode;
    record.id = id;
    record.classId = classId;
}
