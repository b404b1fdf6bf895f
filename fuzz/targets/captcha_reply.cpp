// The captcha reply's data as the login controller reads it: an identifier and its
// picture exactly when "captchaId" is a string and "picPath" a string or nothing; an
// empty identifier reads no picture; anything else is an AppError. The picture's
// decoding (captcha_image) never yields more bytes than its text can carry.
#include "fuzz_env.h"

#include "app/login/logic.h"
#include "app/login/login_reply.h"
#include "toolkit/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;

    std::optional<CaptchaReply> captcha;
    try {
        captcha = CaptchaReply::fromJson(*reply);
    } catch (const AppError &) {
    } catch (const std::exception &e) {
        fuzzenv::fail("reading threw something other than an AppError", QString::fromUtf8(e.what()));
    }

    const json *id = jsonMember(*reply, "captchaId");
    const json *picture = jsonMember(*reply, "picPath");
    const bool hasId = id && id->is_string();
    const bool emptyId = hasId && id->get<std::string>().empty();
    const bool pictureReadable = !picture || picture->is_null() || picture->is_string();
    FUZZ_CHECK(captcha.has_value() == (hasId && (emptyId || pictureReadable)), jsonText(*reply).left(400));
    if (!captcha)
        return 0;
    FUZZ_CHECK(captcha->id == qstr(id->get<std::string>()), captcha->id);
    if (emptyId) {
        FUZZ_CHECK(captcha->picture.isEmpty(), captcha->picture.left(200));
        return 0;
    }
    const QString text = picture && picture->is_string() ? qstr(picture->get<std::string>()) : QString();
    FUZZ_CHECK(captcha->picture == text, captcha->picture.left(200));

    // What the picture box decodes from a data address: Base64 of the text after the
    // last comma, nothing when it is not clean Base64.
    const QByteArray bytes = LoginLogic::base64ToImage(captcha->picture);
    const qsizetype payload = captcha->picture.size() - captcha->picture.lastIndexOf(QLatin1Char(',')) - 1;
    FUZZ_CHECK(bytes.size() <= (payload + 3) / 4 * 3, QString::number(bytes.size()));
    return 0;
}
