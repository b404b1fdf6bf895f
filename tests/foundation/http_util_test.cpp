/*
 * Drives HttpUtil against a local stub server and checks what is sent and what a caller gets back:
 * headers, query, body, console lines, toasts and error text. A test queues replies on the server,
 * runs a get or post, then reads the recorded requests or the text from failureOf. The server
 * address, the stored login record, Navigator and Toast are shared by the whole process, so the
 * fixture sets them up before each test. The expired login case also runs through Navigator, which
 * gets its host widget and LoginPage in SetUp.
 */
#include "../support/stub_http_server.h"
#include "../support/test_util.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/http_util.h"
#include "common/preference_store.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/app_error.h"
#include "toolkit/timings.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct HttpUtilTest : ::testing::Test
{
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    StubHttpServer server;
    QWidget host;
    QStringList toasts;
    void SetUp() override
    {
        // Shared by all tests, and some point it at a dead port, so each test starts by setting it
        // to its own server.
        ConfigUtil::fullUrl = server.origin();
        timing->http.expiredLoginMs = 30;
        Navigator::instance().attach(&host);
        Navigator::instance().registerNamed(QStringLiteral("LoginPage"), [] { return new QWidget; });
        // With host as the context object the connection ends when the fixture's widget goes, so
        // the captured this is not used after the test.
        QObject::connect(&Toast::instance(), &Toast::shown, &host, [this](const QString &t) { toasts << t; });
        // A token saved by an earlier test would otherwise be sent here too;
        // WithoutARecordTheTokenHeaderIsEmpty relies on this.
        PreferenceStore::instance().remove(LoginData::kPreferenceKey);
    }
    // Runs before the fixture's members are destroyed, so the navigator lets go of its routes
    // while host still exists.
    void TearDown() override { Navigator::instance().reset(); }

    // Runs a GET and returns the error text, or "" on success.
    QString failureOf(QCoro::Task<json> task)
    {
        try {
            run(std::move(task));
            return {};
        } catch (const std::exception &e) {
            return errorText(e);
        }
    }
};
} // namespace

TEST_F(HttpUtilTest, SendsHeadersQueryAndLogsTheRequest)
{
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("tok-1"); }));
    server.enqueueJson(R"({"code":0,"data":{"a":1},"msg":"ok"})");
    ConsoleCapture console;
    const json data = run(HttpUtil::instance().get(QStringLiteral("/student/subject/ai"),
                                                   {{"page", "1"}, {"pageSize", "5"}, {"type", "a b&c"}}));
    EXPECT_EQ(data, json::parse(R"({"a":1})"));
    ASSERT_EQ(server.requests().size(), 1);
    const StubRequest &req = server.requests().first();
    // The space becomes %20 and the ampersand %26; a bare ampersand would end the value of type at
    // "a b" and start another parameter.
    EXPECT_EQ(req.target, "/student/subject/ai?page=1&pageSize=5&type=a%20b%26c");
    EXPECT_EQ(req.headers.value("x-token"), "tok-1");
    EXPECT_EQ(req.headers.value("x-app-version"), "1.3.1");
    EXPECT_TRUE(console.contains(QStringLiteral("Request [GET] => PATH: /student/subject/ai, DATA: null")));
    EXPECT_FALSE(console.all().contains(QStringLiteral("tok-1")));
}

TEST_F(HttpUtilTest, WithoutARecordTheTokenHeaderIsEmpty)
{
    run(HttpUtil::instance().get(QStringLiteral("/jwt/valid_user")));
    ASSERT_EQ(server.requests().size(), 1);
    // Presence is checked on its own, because value() gives an empty result for a missing header
    // as well.
    EXPECT_TRUE(server.requests().first().headers.contains("x-token"));
    EXPECT_EQ(server.requests().first().headers.value("x-token"), "");
}

TEST_F(HttpUtilTest, PostBodyIsJsonAndThePasswordValueNeverPrinted)
{
    ConsoleCapture console;
    json body;
    body["password"] = "hunter2";
    body["captcha"] = "AB12";
    body["captchaId"] = "cid-9";
    run(HttpUtil::instance().post(QStringLiteral("/base/student/login"), body));
    const StubRequest &req = server.requests().first();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.headers.value("content-type"), "application/json");
    // Compared as parsed JSON, so key order and spacing in the sent text do not matter.
    EXPECT_EQ(json::parse(req.body.toStdString()), body);
    const QStringList lines = console.matching(QStringLiteral("Request [POST] => PATH: /base/student/login, DATA: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral(R"("captcha":"AB12")")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral(R"("captchaId":"cid-9")")));
    EXPECT_FALSE(console.all().contains(QStringLiteral("hunter2")));
}

TEST_F(HttpUtilTest, EnvelopeRules)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        QString error; // "" for success
        QString toast; // "" for none
    };
    // Only the number 0 as code means success, even with null data. The text "0" fails like 7
    // does, with msg as both error and toast, and a missing msg turns into the text "null". A body
    // that is no JSON object is a damaged reply and shows no toast.
    const Case cases[] = {
        {"data null", R"({"code":0,"data":null})", {}, {}},
        {"error with msg", R"({"code":7,"msg":"验证码错误"})", QStringLiteral("验证码错误"),
         QStringLiteral("验证码错误")},
        {"error without msg", R"({"code":7})", QStringLiteral("null"), QStringLiteral("null")},
        {"code as text", R"({"code":"0","data":1,"msg":"文本代码"})", QStringLiteral("文本代码"),
         QStringLiteral("文本代码")},
        {"array body", R"([1,2])", HttpUtil::kDamagedReply, {}},
        {"not JSON", "<html>", HttpUtil::kDamagedReply, {}},
    };
    for (const Case &c : cases) {
        // The list grows over the whole test, and the comparison below expects this case's toast
        // alone.
        toasts.clear();
        server.enqueueJson(c.body);
        EXPECT_EQ(failureOf(HttpUtil::instance().get(QStringLiteral("/x"))), c.error) << c.name;
        EXPECT_EQ(toasts, c.toast.isEmpty() ? QStringList() : QStringList{c.toast}) << c.name;
    }
}

TEST_F(HttpUtilTest, TransportErrorPrintsStatusAndShowsNoToast)
{
    // The body claims success with code 0, so this shows that the HTTP status decides first.
    server.enqueue({500, R"({"code":0})"});
    ConsoleCapture console;
    EXPECT_FALSE(failureOf(HttpUtil::instance().get(QStringLiteral("/x"))).isEmpty());
    EXPECT_EQ(console.matching(QStringLiteral("Error [500] => MESSAGE: ")).size(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    // A refused connection has no HTTP status, which is why the console line below says null where
    // the one above says 500.
    ConfigUtil::fullUrl = QStringLiteral("http://127.0.0.1:1");
    console.clear();
    EXPECT_FALSE(failureOf(HttpUtil::instance().get(QStringLiteral("/x"))).isEmpty());
    EXPECT_EQ(console.matching(QStringLiteral("Error [null] => MESSAGE: ")).size(), 1);
}

TEST_F(HttpUtilTest, ATimeoutReplacesTheDefaultLimitForOneRequest)
{
    // The reply is held for 400 ms, well past the limit of 100 ms given to this request.
    server.enqueue({200, R"({"code":0,"data":1})", "application/json", 400});
    EXPECT_EQ(failureOf(HttpUtil::instance().get(QStringLiteral("/slow"), {}, 100)), HttpUtil::kTimedOut);
    // Sent without a limit of its own and answered after 100 ms: it would fail if the previous
    // request's limit had stuck.
    server.enqueue({200, R"({"code":0,"data":1})", "application/json", 100});
    EXPECT_EQ(failureOf(HttpUtil::instance().get(QStringLiteral("/slow"))), QString());
}

TEST_F(HttpUtilTest, ExpiredLoginClearsTheRecordAndPushesLoginAfterTheDelay)
{
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("old"); }));
    Navigator::instance().push([] { return new QWidget; }, {QStringLiteral("HomePage")});
    // One reply for each of the two calls below; both carry code 10, the expired login.
    server.enqueueJson(R"({"code":10,"msg":"token expired"})");
    server.enqueueJson(R"({"code":10})");
    QString first, second;
    bool firstDone = false;
    auto call = [&](QString &out, bool *done) -> QCoro::Task<> {
        try {
            co_await HttpUtil::instance().get(QStringLiteral("/x"));
        } catch (const std::exception &e) {
            out = errorText(e);
        }
        if (done)
            *done = true;
    };
    // Not awaited: a QCoro task starts at once and goes on by itself, so the test can look at the
    // state between the toast and the login screen.
    call(first, &firstDone);
    EXPECT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.first(), QStringLiteral("登录已失效，需重新登录"));
    EXPECT_FALSE(PreferenceStore::instance().contains(LoginData::kPreferenceKey));
    EXPECT_EQ(Navigator::instance().depth(), 1) << "the login screen waits for the delay";
    EXPECT_TRUE(waitUntil([&] { return firstDone; }));
    EXPECT_EQ(first, QStringLiteral("登录已失效，需重新登录"));
    // Read with no further wait, so LoginPage must already be on the stack when the caller gets
    // its error.
    EXPECT_EQ(Navigator::instance().routeNames(),
              (QStringList{QStringLiteral("HomePage"), QStringLiteral("LoginPage")}));
    run(call(second, nullptr));
    EXPECT_EQ(Navigator::instance().depth(), 3) << "a second expired reply pushes a second login screen";
}

namespace {
// Adds nothing to its base but a suite name, and the type that the arrange functions below take.
struct HttpUtilStudentsTest : HttpUtilTest
{ };
} // namespace

// A failed request fails with a short Chinese cause, which callers show after their
// prefix; the transport's English and the address are on the console line only.
TEST_F(HttpUtilStudentsTest, AFailureReadsAsAShortChineseCauseAndTheDetailStaysOnTheConsole)
{
    const struct
    {
        const char *name;
        std::function<void(HttpUtilStudentsTest &)> arrange;
        // Without a value the request keeps the default limit.
        std::optional<int> timeoutMs;
        QString error;
        QString line; // the start of the console line with the detail, "" when none
    } cases[] = {
        {"server error",
         [](HttpUtilStudentsTest &t) {
             t.server.enqueue({500, R"({"code":0})"});
         },
         std::nullopt, HttpUtil::kServerError, QStringLiteral("Error [500] => MESSAGE: ")},
        {"nobody listens", [](HttpUtilStudentsTest &) { ConfigUtil::fullUrl = QStringLiteral("http://127.0.0.1:1"); },
         std::nullopt, HttpUtil::kNetworkError, QStringLiteral("Error [null] => MESSAGE: ")},
        {"time-out",
         [](HttpUtilStudentsTest &t) {
             t.server.enqueue({200, R"({"code":0,"data":1})", "application/json", 400});
         },
         100, HttpUtil::kTimedOut, QStringLiteral("Error [null] => MESSAGE: Request timed out after 100 ms")},
        {"damaged reply",
         [](HttpUtilStudentsTest &t) { t.server.enqueueJson("<html>busy</html>"); },
         std::nullopt,
         HttpUtil::kDamagedReply,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The "nobody listens" case changes the address, so it is set back before every case.
        ConfigUtil::fullUrl = server.origin();
        c.arrange(*this);
        // A fresh capture for each case, so the count of one below covers this request's lines
        // alone.
        ConsoleCapture console;
        const QString error = failureOf(HttpUtil::instance().get(QStringLiteral("/x"), {}, c.timeoutMs));
        EXPECT_EQ(error, c.error);
        // Everything below 0x80 is ASCII, which covers Latin letters, digits and the dots, colons
        // and slashes of an address; Chinese characters lie above it.
        EXPECT_FALSE(std::any_of(error.cbegin(), error.cend(), [](QChar ch) { return ch.unicode() < 0x80; }))
            << "no English, no address: " << error.toStdString();
        if (!c.line.isEmpty()) {
            EXPECT_EQ(console.matching(c.line).size(), 1) << console.all().toStdString();
        }
        EXPECT_TRUE(toasts.isEmpty()) << "a transport failure shows no toast of its own";
    }
}
