// Configuration, version and installer, captcha, login, the token check and the
// student's own information.
#include "../support/test_util.h"
#include "backend_client.h"
#include "deploy_settings.h"
#include "devserver/object_store.h"

#include <QElapsedTimer>
#include <QImage>
#include <QUrl>

namespace {

// Also checks the type: get throws when the value is not a string, so a number or null in its
// place fails the test.
QString str(const json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// What the service reveals of a captcha. The code is not part of the reply as read here; tests get
// it from the server by the id.
struct Captcha
{
    QString id;
    QString picture;
};

// Asks for a new captcha. A refusal without these fields makes at() throw, so callers need not
// check the code first.
Captcha newCaptcha(BackendClient &client)
{
    const HttpResult reply = client.post(QStringLiteral("/base/captcha"), {});
    return {str(reply.data().at("captchaId")), str(reply.data().at("picPath"))};
}

// Sends the three values as given, wrong ones included, so that a test can spoil one of them and
// keep the others right.
HttpResult loginWith(BackendClient &client, const QString &password, const QString &captcha, const QString &id)
{
    return client.postJson(QStringLiteral("/base/student/login"),
                           json{{"password", password.toStdString()},
                                {"captcha", captcha.toStdString()},
                                {"captchaId", id.toStdString()}});
}

} // namespace

// Drawing the large documents up front would take seconds at every start.
TEST_F(BackendTest, StartingStaysFastBecauseDocumentsAreDrawnOnDemand)
{
    // The counter is static and shared by every server in the process, so it is compared with its
    // value before the start, not with zero.
    const int drawn = devserver::ObjectStore::drawnCount();
    // Runs beside the fixture's server, which is still listening; both can start only if each
    // finds a free port of its own.
    devserver::DevServer other;
    ASSERT_TRUE(other.start());
    EXPECT_EQ(devserver::ObjectStore::drawnCount(), drawn) << "starting drew documents";
    EXPECT_NE(other.restPort(), server.restPort());
}

TEST_F(BackendTest, ConfigurationNamesTheObjectStoreAndTheDialogueChannel)
{
    const HttpResult reply = client->get(QStringLiteral("/admin/config/config/proto"));
    ASSERT_EQ(reply.code(), 0);
    const json &data = reply.data();
    EXPECT_EQ(str(data.at("oss_url")), server.origin() + QStringLiteral("/oss/"));
    EXPECT_EQ(str(data.at("oss_url")), server.ossUrl());
    // The address has no port. A client has to join it with ws_port, which is sent separately.
    EXPECT_EQ(str(data.at("ws_url")), QStringLiteral("ws://127.0.0.1"));
    // The port travels as text.
    ASSERT_TRUE(data.at("ws_port").is_string());
    EXPECT_EQ(str(data.at("ws_port")), QString::number(server.wsPort()));
}

TEST_F(BackendTest, VersionDefaultsToTheClientsOwnAndTheInstallerDownloads)
{
    HttpResult reply = client->get(QStringLiteral("/admin/config/version"), {{"app", "student"}});
    ASSERT_EQ(reply.code(), 0);
    EXPECT_EQ(str(reply.data().at("app_version")), QString::fromLatin1(deploy::kClientVersion));

    // Applies to the running server: the next request already gets the new version.
    server.setPublishedVersion(QStringLiteral("1.3.2"));
    reply = client->get(QStringLiteral("/admin/config/version"), {{"app", "student"}});
    EXPECT_EQ(str(reply.data().at("app_version")), QStringLiteral("1.3.2"));
    const QString url = str(reply.data().at("app_url_win"));
    const QUrl parsed(url);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_TRUE(url.startsWith(server.origin()));
    // The file name is percent-encoded in the address and names the version.
    EXPECT_TRUE(url.contains(QLatin1Char('%')));
    EXPECT_FALSE(url.contains(QLatin1Char(' ')));
    // Decoding brings back the space and the Chinese characters, so the encoding checked above has
    // lost nothing of the name.
    EXPECT_TRUE(parsed.fileName(QUrl::FullyDecoded).endsWith(QStringLiteral("1.3.2 安装程序.exe")));

    const HttpResult installer = client->fetch(url);
    EXPECT_EQ(installer.status, 200);
    EXPECT_GT(installer.body.size(), 1024 * 1024);
    // A length that matches the bytes received shows that the header can be relied on for download
    // progress and that the body came whole.
    EXPECT_EQ(installer.headers.value("content-length").toLongLong(), installer.body.size());

    // An address elsewhere is handed out as given.
    server.setPublishedVersion(QStringLiteral("2.0.0"), QStringLiteral("https://example.invalid/setup%20x.exe"));
    reply = client->get(QStringLiteral("/admin/config/version"), {{"app", "student"}});
    // The %20 has to arrive unchanged; encoding the address again would turn it into %2520.
    EXPECT_EQ(str(reply.data().at("app_url_win")), QStringLiteral("https://example.invalid/setup%20x.exe"));
}

TEST_F(BackendTest, VersionRefusesAMissingOrUnknownApp)
{
    // First no app at all, then an unknown one. The refusal is carried by the envelope's code
    // while the HTTP status stays 200.
    for (const auto &query : QList<QList<QPair<QString, QString>>>{{}, {{"app", "teacher"}}}) {
        const HttpResult reply = client->get(QStringLiteral("/admin/config/version"), query);
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply.code(), 0);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
}

TEST_F(BackendTest, CaptchaIsAPngOfItsCode)
{
    const Captcha captcha = newCaptcha(*client);
    ASSERT_TRUE(captcha.picture.startsWith(QStringLiteral("data:image/png;base64,")));
    // The picture is a data URL. What follows the last comma is the Base64 part, which cannot
    // contain a comma itself.
    const QByteArray png = QByteArray::fromBase64(captcha.picture.section(QLatin1Char(','), -1).toLatin1());
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    // Five to two, like the login screen's captcha box.
    EXPECT_EQ(image.width() * 2, image.height() * 5);
    EXPECT_EQ(server.captchaCode(captcha.id).size(), 4);
    // Each request makes a new captcha, so two ids in a row must differ.
    EXPECT_NE(newCaptcha(*client).id, captcha.id);
}

// Logs in with a seeded student and compares the answer with the seed, then uses the token to show
// that it is accepted.
TEST_F(BackendTest, LoginAnswersTheTokenAndTheStudent)
{
    const Captcha captcha = newCaptcha(*client);
    const devserver::SeededStudent student = devserver::DevServer::students().first();
    // The captcha is not case-sensitive.
    const HttpResult reply = loginWith(*client, student.password, server.captchaCode(captcha.id).toLower(), captcha.id);
    ASSERT_EQ(reply.code(), 0) << reply.body.toStdString();
    const json &data = reply.data();
    EXPECT_FALSE(str(data.at("token")).isEmpty());
    const json &user = data.at("user");
    EXPECT_EQ(str(user.at("userName")), student.userName);
    EXPECT_EQ(str(user.at("phone")), student.phone);
    EXPECT_EQ(str(user.at("email")), student.email);
    // The email field holds digits. toLongLong gives 0 for text that is not a number, so an
    // ordinary mail address would fail here.
    EXPECT_TRUE(str(user.at("email")).toLongLong() > 0);
    ASSERT_TRUE(user.at("classId").is_number_integer());
    // Dereferences the optional, so the first seeded student has to have a class.
    EXPECT_EQ(user.at("classId").get<qint64>(), *student.classId);

    const HttpResult valid = client->get(QStringLiteral("/jwt/valid_user"), {}, str(data.at("token")));
    EXPECT_EQ(valid.code(), 0);
}

TEST_F(BackendTest, AStudentWithoutAClassLogsInWithoutClassId)
{
    const QList<devserver::SeededStudent> students = devserver::DevServer::students();
    // Searches for a student without a class instead of relying on an index, so the seeds can be
    // reordered. The assertion below has to stop the test before the iterator is used.
    const auto it = std::find_if(students.cbegin(), students.cend(), [](const auto &s) { return !s.classId; });
    ASSERT_NE(it, students.cend());
    const Captcha captcha = newCaptcha(*client);
    const HttpResult reply = loginWith(*client, it->password, server.captchaCode(captcha.id), captcha.id);
    ASSERT_EQ(reply.code(), 0);
    // The field is left out altogether, not sent as null.
    EXPECT_FALSE(reply.data().at("user").contains("classId"));
}

// A captcha serves for one attempt, successful or not. Each case ends with a login in which
// everything is right and which is still refused, because the captcha is spent.
TEST_F(BackendTest, FailedLoginsGiveChineseErrorsAndUseUpTheCaptcha)
{
    const QString password = devserver::DevServer::students().first().password;
    struct Case
    {
        const char *name;
        bool rightPassword;
        bool rightCode;
        bool reuse;
        const char *message;
    };
    // Each row has one thing wrong. In the reused case the password and the code are both right,
    // so only the earlier use can explain the refusal.
    const Case cases[] = {
        {"wrong captcha", true, false, false, "验证码错误"},
        {"reused captcha", true, true, true, "验证码已失效，请刷新后重试"},
        {"wrong password", false, true, false, "密码错误"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Captcha captcha = newCaptcha(*client);
        // Read before the first attempt, since the server forgets the code once the captcha has
        // been used.
        const QString code = server.captchaCode(captcha.id);
        // Spends the captcha with a login that succeeds, so the attempt below is its second use.
        if (c.reuse) {
            ASSERT_EQ(loginWith(*client, password, code, captcha.id).code(), 0);
        }
        const HttpResult reply = loginWith(*client, c.rightPassword ? password : QStringLiteral("not-the-password"),
                                           c.rightCode ? code : QStringLiteral("????"), captcha.id);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_EQ(reply.msg(), QString::fromUtf8(c.message));
        EXPECT_TRUE(reply.data().is_null());
        // Whatever the outcome, the captcha is gone.
        EXPECT_TRUE(server.captchaCode(captcha.id).isEmpty());
        EXPECT_EQ(loginWith(*client, password, code, captcha.id).msg(), QStringLiteral("验证码已失效，请刷新后重试"));
    }
}

TEST_F(BackendTest, MalformedLoginBodiesGetErrorEnvelopes)
{
    // From no JSON at all, through JSON that is not an object, to objects with a field missing, of
    // the wrong type or empty. Each has to be answered with a proper envelope and code 7, so that
    // a client can read the reply.
    const char *bodies[] = {
        "",
        "not json",
        "[1, 2]",
        "\"text\"",
        R"({"captcha": "ABCD", "captchaId": "x"})",
        R"({"password": 5, "captcha": "ABCD", "captchaId": "x"})",
        R"({"password": "p", "captcha": null, "captchaId": "x"})",
        R"({"password": "p", "captcha": "ABCD", "captchaId": ["x"]})",
        R"({"password": "p", "captcha": "", "captchaId": "x"})",
    };
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        const HttpResult reply = client->post(QStringLiteral("/base/student/login"), QByteArray(body));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
    // And the server still answers.
    EXPECT_EQ(client->get(QStringLiteral("/admin/config/config/proto")).code(), 0);
}

TEST_F(BackendTest, EveryEndpointBehindTheLoginRefusesMissingUnknownAndExpiredTokens)
{
    // A real login whose token is then expired, so the last of the four tokens is one the server
    // did issue.
    const QString token = client->login(server);
    server.expireTokens();
    struct Endpoint
    {
        const char *method;
        const char *path;
    };
    // Each row is tried with each token below. A new endpoint that needs a login should get a row
    // here.
    const Endpoint endpoints[] = {
        {"GET", "/jwt/valid_user"},
        {"GET", "/student/lecture/lecture"},
        {"GET", "/admin/lecture/directory/3"},
        {"GET", "/student/book/book"},
        {"GET", "/admin/config/config/encr"},
        {"GET", "/student/subject/ai"},
        {"GET", "/student/subject/list"},
        {"GET", "/student/subject/categories"},
        {"POST", "/student/subject/rate"},
        {"GET", "/student/psyc/pull"},
        {"POST", "/student/psyc/submit"},
        {"GET", "/student/info"},
        {"POST", "/student/update_work_content"},
        {"GET", "/admin/config/config/user_guide"},
    };
    const QString tokens[] = {QString(), QStringLiteral(""), QStringLiteral("no-such-token"), token};
    for (const Endpoint &e : endpoints) {
        for (const QString &t : tokens) {
            SCOPED_TRACE(std::string(e.path) + " token=" + t.toStdString());
            // The method is wrapped in a QByteArray to compare the text; comparing two char
            // pointers would compare addresses.
            const HttpResult reply = QByteArray(e.method) == "GET" ? client->get(QString::fromLatin1(e.path), {}, t)
                                                                   : client->post(QString::fromLatin1(e.path), "{}", t);
            EXPECT_EQ(reply.status, 200);
            // Code 10 stands for a refused token, 7 for other refusals. The body {} would earn a 7
            // from update_work_content, so getting 10 there shows that the token is checked before
            // the body.
            EXPECT_EQ(reply.code(), 10);
        }
    }
}

TEST_F(BackendTest, TokensExpireAfterTheirLifetime)
{
    // Set before the login, so that the token is issued with the short lifetime.
    server.setTokenLifetimeMs(150);
    QElapsedTimer lived;
    // Started before the token exists, so the measured time covers its whole life. Started after
    // the login, it could read less than 150 for a token that expired on time.
    lived.start();
    const QString token = client->login(server);
    EXPECT_EQ(client->get(QStringLiteral("/jwt/valid_user"), {}, token).code(), 0);
    // The service decides at each request: ask until it refuses.
    EXPECT_TRUE(waitUntil([&] { return client->get(QStringLiteral("/jwt/valid_user"), {}, token).code() != 0; },
                          "the token to expire", 1000));
    EXPECT_GE(lived.elapsed(), 150) << "not before its lifetime";
    const HttpResult reply = client->get(QStringLiteral("/jwt/valid_user"), {}, token);
    EXPECT_EQ(reply.code(), 10);
    EXPECT_EQ(reply.msg(), QStringLiteral("登录已过期"));
}

TEST_F(BackendTest, ServerKeyAndUserGuideNeedALogin)
{
    const QString token = client->login(server);
    HttpResult reply = client->get(QStringLiteral("/admin/config/config/encr"), {}, token);
    ASSERT_EQ(reply.code(), 0);
    EXPECT_EQ(str(reply.data().at("server_key")), server.serverKey());
    // Decoded, the key has 32 bytes, the size AES-256 needs.
    EXPECT_EQ(QByteArray::fromBase64(server.serverKey().toLatin1()).size(), 32);

    reply = client->get(QStringLiteral("/admin/config/config/user_guide"), {}, token);
    ASSERT_EQ(reply.code(), 0);
    const QString guide = str(reply.data().at("user_guide"));
    EXPECT_TRUE(guide.startsWith(QStringLiteral("http://")));
    // The address is handed out after a login, but the page itself is fetched without a token.
    const HttpResult page = client->fetch(guide);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("用户手册")));
}

TEST_F(BackendTest, WorkContentIsKeptPerStudent)
{
    // Both students are logged in to the same server, so text stored for one could show up with
    // the other.
    const QString first = client->login(server, 0);
    const QString second = client->login(server, 1);
    // The second seeded student has none yet.
    HttpResult reply = client->get(QStringLiteral("/student/info"), {}, second);
    ASSERT_EQ(reply.code(), 0);
    // The field is present and null, unlike classId, which is left out when there is none.
    EXPECT_TRUE(reply.data().at("work_content").is_null());

    // Exactly 20 characters, the longest text accepted, as 21 are refused in the next test. In
    // UTF-8 it takes 60 bytes, so a limit counted in bytes would refuse it.
    const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    reply = client->postJson(QStringLiteral("/student/update_work_content"),
                             json{{"work_content", twenty.toStdString()}}, second);
    ASSERT_EQ(reply.code(), 0) << reply.msg().toStdString();
    EXPECT_EQ(str(client->get(QStringLiteral("/student/info"), {}, second).data().at("work_content")), twenty);
    // str needs a string, so this also relies on the first student being seeded with a work
    // content.
    EXPECT_NE(str(client->get(QStringLiteral("/student/info"), {}, first).data().at("work_content")), twenty);
}

TEST_F(BackendTest, WorkContentUpdatesAreValidated)
{
    const QString token = client->login(server);
    // The whole reply is kept, so the comparison at the end would notice a change in any field,
    // not just in the work content.
    const QByteArray before = client->get(QStringLiteral("/student/info"), {}, token).body;
    const char *bodies[] = {
        R"({"work_content": "一二三四五六七八九十一二三四五六七八九十一"})", // 21 characters
        R"({"work_content": ""})",
        R"({"work_content": 12})",
        R"({})",
        "work",
    };
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        const HttpResult reply = client->post(QStringLiteral("/student/update_work_content"), QByteArray(body), token);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
    EXPECT_EQ(client->get(QStringLiteral("/student/info"), {}, token).body, before);
}

// An unknown path gives 404, a known path with the wrong method 405. The 405 comes with an
// envelope too, so a client that reads the code finds 7.
TEST_F(BackendTest, UnknownPathsAndWrongMethodsAnswerWithoutCrashing)
{
    HttpResult reply = client->get(QStringLiteral("/no/such/endpoint"));
    EXPECT_EQ(reply.status, 404);
    // The captcha is requested with POST, so a GET reaches a known path by the wrong method.
    reply = client->get(QStringLiteral("/base/captcha"));
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.code(), 7);
    // An ordinary request afterwards shows that the server is still running.
    EXPECT_EQ(client->get(QStringLiteral("/admin/config/config/proto")).code(), 0);
}
