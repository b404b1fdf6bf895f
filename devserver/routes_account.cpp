// Captcha, login and token check, configuration, version, student information.
#include "backend.h"
#include "captcha_image.h"
#include "envelope.h"
#include "rest_service.h"
#include "routes.h"

namespace devserver {

namespace {

// The error text in updateWorkContent() spells out the same number, so change both together.
constexpr int kWorkContentMaxChars = 20;

// The captcha is settled before the password is compared. The password alone selects the student:
// the first seed entry that has it wins, so seed passwords must differ from each other.
HttpReply login(Backend &backend, const Call &call)
{
    const json body = bodyObject(call.request);
    const QString password = stringMember(body, "password");
    const QString captcha = stringMember(body, "captcha");
    const QString captchaId = stringMember(body, "captchaId");
    if (captcha.trimmed().isEmpty())
        return fail(QStringLiteral("验证码不能为空"));
    switch (backend.takeCaptcha(captchaId, captcha)) {
    case Backend::CaptchaCheck::Unknown:
        return fail(QStringLiteral("验证码已失效，请刷新后重试"));
    case Backend::CaptchaCheck::Wrong:
        return fail(QStringLiteral("验证码错误"));
    case Backend::CaptchaCheck::Ok:
        break;
    }
    const auto &students = seed::students();
    for (int i = 0; i < students.size(); ++i) {
        if (students.at(i).password == password) {
            // The position in seed::students() is the student number from here on: the session
            // keeps it, and call.student later carries it back to index backend.students.
            const QString token = backend.createSession(i);
            return ok(json{{"token", toStd(token)},
                           {"expiresAt", nowMs() + backend.tokenLifetimeMs},
                           {"user", Backend::userJson(i)}});
        }
    }
    return fail(QStringLiteral("密码错误"));
}

json studentInfo(const Backend &backend, int student)
{
    json info = Backend::userJson(student);
    const auto &content = backend.students.at(student).workContent;
    // A student without work content gets an explicit null, so the member is present in both
    // cases.
    info["work_content"] = content ? json(toStd(*content)) : json(nullptr);
    return info;
}

HttpReply updateWorkContent(Backend &backend, const Call &call)
{
    const json body = bodyObject(call.request);
    const QString text = stringMember(body, "work_content");
    // Trimming serves only this test. The text is stored as sent, and its outer spaces count
    // towards the limit.
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("工作内容不能为空"));
    // Counting in UCS-4 makes a character outside the basic plane count once. Twenty such
    // characters pass, although QString::size() would give 40.
    if (text.toUcs4().size() > kWorkContentMaxChars)
        return fail(QStringLiteral("工作内容不能超过20字"));
    backend.students[call.student].workContent = text;
    return ok(studentInfo(backend, call.student));
}

} // namespace

void registerAccountRoutes(RestService &rest, Backend &backend)
{
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");

    // The handlers capture the backend by reference, so they read its current values at each
    // request and it must outlive the service. The port travels as a string, not a number.
    rest.add(get, QStringLiteral("/admin/config/config/proto"), Access::Public, [&backend](Call &) {
        return ok(json{{"oss_url", toStd(backend.origin + QStringLiteral("/oss/"))},
                       {"ws_url", "ws://127.0.0.1"},
                       {"ws_port", std::to_string(backend.wsPort)}});
    });
    rest.add(get, QStringLiteral("/admin/config/config/encr"), Access::Student, [&backend](Call &) {
        return ok(json{{"server_key", toStd(backend.k2)}});
    });
    rest.add(get, QStringLiteral("/admin/config/config/user_guide"), Access::Student, [&backend](Call &) {
        return ok(json{{"user_guide", toStd(backend.origin + QStringLiteral("/guide"))}});
    });
    rest.add(get, QStringLiteral("/admin/config/version"), Access::Public, [&backend](Call &call) {
        const QString app = call.request.queryValue(QStringLiteral("app"));
        if (app.isEmpty())
            return fail(QStringLiteral("缺少参数 app"));
        if (app != QLatin1String("student"))
            return fail(QStringLiteral("未知的应用：%1").arg(app));
        // An installer address that has been set wins over the server's own path.
        const QString url =
            backend.installerUrl.isEmpty() ? backend.origin + backend.installerPath() : backend.installerUrl;
        return ok(json{{"app_version", toStd(backend.publishedVersion)}, {"app_url_win", toStd(url)}});
    });

    rest.add(post, QStringLiteral("/base/captcha"), Access::Public, [&backend](Call &) {
        const QString code = randomCaptchaCode();
        // The id and the picture come from the same code. The reply carries the code only as a
        // picture, and the id lets login() find it again.
        const QString id = backend.issueCaptcha(code);
        return ok(json{
            {"captchaId", toStd(id)}, {"picPath", toStd(captchaDataUrl(code))}, {"captchaLength", kCaptchaLength}});
    });
    // The same kind of picture by address, for clients given one.
    rest.addPrefix(get, QStringLiteral("/captcha/"), Access::Public, [](Call &) {
        // Built once, on the first request. Base64 contains no comma, so the part after the last
        // comma is the picture data. The rest of the path is ignored, and no captcha is issued for
        // this picture.
        static const QByteArray png =
            QByteArray::fromBase64(captchaDataUrl(QStringLiteral("TEST")).section(QLatin1Char(','), -1).toLatin1());
        return plainReply(200, "image/png", png);
    });
    // Public, because a client has no token until this route returns one.
    rest.add(post, QStringLiteral("/base/student/login"), Access::Public,
             [&backend](Call &call) { return login(backend, call); });
    // The handler only reports the user, since answer() has already turned away a bad token.
    rest.add(get, QStringLiteral("/jwt/valid_user"), Access::Student,
             [](Call &call) { return ok(Backend::userJson(call.student)); });

    rest.add(get, QStringLiteral("/student/info"), Access::Student,
             [&backend](Call &call) { return ok(studentInfo(backend, call.student)); });
    rest.add(post, QStringLiteral("/student/update_work_content"), Access::Student,
             [&backend](Call &call) { return updateWorkContent(backend, call); });
}

} // namespace devserver
