#pragma once
// What the login screen reads from the service: the captcha reply and the login
// reply (a header of their own, so that the fuzz targets reach them without a request).
#include "common/app_data.h"
#include "common/json.h"

#include <QString>

// The data of the captcha reply: {"captchaId", "picPath"}.
struct CaptchaReply
{
    QString id;      // "" when the service gave no captcha (the picture is then not read)
    QString picture; // the data address or address of the picture, "" when absent

    // A "captchaId" that is not a string, or a "picPath" of another type than
    // string or null, throws AppError.
    static CaptchaReply fromJson(const json &reply);
};

// The data of the login reply: the token and the student it belongs to.
struct LoginReply
{
    QString token;      // "" when the service refused without a reason (the student is then not read)
    QString user;       // "user.userName"
    QString examCode;   // "user.phone"
    qint64 id = 0;      // "user.email", which carries the student's number as decimal text
    qint64 classId = 0; // "user.classId", 0 when absent or null

    // A token that is not a string, and with a token any missing or mistyped member
    // of the student, throws AppError.
    static LoginReply fromJson(const json &reply);
    // The login's change of the stored record.
    void applyTo(LoginData &record) const;
};
