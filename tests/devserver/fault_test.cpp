// Scripted faults: each kind, how many requests it lasts, and what the server recorded.
#include "../support/test_util.h"
#include "backend_client.h"

#include <QElapsedTimer>
#include <QNetworkReply>

namespace {

// Answers without a token, so the tests that use it need no login.
const QString kProto = QStringLiteral("/admin/config/config/proto");

// With omit set, the reply has no "msg" key at all, which differs from an empty text.
devserver::Fault withCode(int code, const QString &msg, bool omit = false)
{
    devserver::Fault f;
    f.code = code;
    f.msg = msg;
    f.omitMsg = omit;
    return f;
}

} // namespace

TEST_F(BackendTest, EachFaultKindShapesTheNextReply)
{
    struct Case
    {
        const char *name;
        devserver::Fault fault;
        int status;
        QByteArray body; // exact body, or empty to skip
        int code;        // envelope code, -1 when the body is not an envelope
    };
    // Each fault sets only the fields its case is about and leaves the rest at their defaults, so
    // one effect is seen at a time.
    devserver::Fault expired;
    expired.expiredLogin = true;
    devserver::Fault raw;
    raw.rawBody = QByteArray("{not json");
    devserver::Fault array;
    array.rawBody = QByteArray("[1,2,3]");
    devserver::Fault data;
    // Replaces only the data. The envelope around it keeps code 0 and the message "ok".
    data.data = json{{"oss_url", 5}};
    devserver::Fault status;
    // Only the status changes: the body is still an envelope with code 0, so a client cannot rely
    // on the code alone. With a raw body as well, as in the next fault, both are replaced.
    status.httpStatus = 503;
    devserver::Fault statusAndBody;
    statusAndBody.httpStatus = 404;
    statusAndBody.rawBody = QByteArray("missing");
    // An empty body here means that it is not compared, not that the reply must be empty. For the
    // expired login only the code 10 is checked.
    const Case cases[] = {
        {"code and msg", withCode(7, QStringLiteral("服务繁忙")), 200,
         QByteArray(R"({"code":7,"data":null,"msg":"服务繁忙"})"), 7},
        {"code without msg", withCode(7, QString(), true), 200, QByteArray(R"({"code":7,"data":null})"), 7},
        {"expired login", expired, 200, QByteArray(), 10},
        {"malformed body", raw, 200, QByteArray("{not json"), -1},
        {"non-object body", array, 200, QByteArray("[1,2,3]"), -1},
        {"scripted data", data, 200, QByteArray(R"({"code":0,"data":{"oss_url":5},"msg":"ok"})"), 0},
        {"http status", status, 503, QByteArray(), 0},
        {"http status with body", statusAndBody, 404, QByteArray("missing"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Injected immediately before the request it is meant for, because the next request to
        // this path uses it up.
        server.injectFault(kProto, c.fault);
        const HttpResult reply = client->get(kProto);
        EXPECT_EQ(reply.status, c.status);
        if (!c.body.isEmpty()) {
            EXPECT_EQ(reply.body, c.body);
        }
        EXPECT_EQ(reply.code(), c.code);
        // Only the next request: the one after is normal again.
        const HttpResult normal = client->get(kProto);
        EXPECT_EQ(normal.status, 200);
        EXPECT_EQ(normal.code(), 0);
    }
}

TEST_F(BackendTest, ADelayedReplyComesLateButWhole)
{
    devserver::Fault slow;
    slow.delayMs = 300;
    server.injectFault(kProto, slow);
    QElapsedTimer clock;
    clock.start();
    const HttpResult reply = client->get(kProto);
    // The limit is 20 ms below the scripted delay, which leaves room for a timer that fires
    // slightly early.
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_EQ(reply.code(), 0);
}

TEST_F(BackendTest, ADroppedConnectionGivesNoReply)
{
    devserver::Fault drop;
    drop.dropConnection = true;
    // Qt sends the request again on a connection that closed, so drop every try.
    drop.times = -1;
    server.injectFault(kProto, drop);
    const HttpResult reply = client->get(kProto);
    // Without a reply there is no HTTP status, so it stays 0 and the failure shows in the network
    // error.
    EXPECT_EQ(reply.status, 0);
    EXPECT_NE(reply.networkError, int(QNetworkReply::NoError));
    // A fault with a count of -1 never runs out and would also hit the request below.
    server.clearFaults();
    EXPECT_EQ(client->get(kProto).code(), 0);
}

TEST_F(BackendTest, FaultsLastTheirCountOrUntilCleared)
{
    devserver::Fault twice = withCode(7, QStringLiteral("二"));
    twice.times = 2;
    devserver::Fault after = withCode(7, QStringLiteral("三"));
    // Faults on one path queue up in the order they were injected. The first answers two requests,
    // the second one, and the fourth request gets the normal reply.
    server.injectFault(kProto, twice);
    server.injectFault(kProto, after);
    QStringList messages;
    for (int i = 0; i < 4; ++i)
        messages << client->get(kProto).msg();
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("二"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("ok")}));

    devserver::Fault always = withCode(7, QStringLiteral("总是"));
    always.times = -1;
    server.injectFault(kProto, always);
    // Three requests are more than either fault above lasted.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client->get(kProto).msg(), QStringLiteral("总是"));
    server.clearFaults();
    EXPECT_EQ(client->get(kProto).code(), 0);
}

TEST_F(BackendTest, AStarredPathScriptsEveryPathBelowIt)
{
    const QString token = client->login(server);
    server.injectFault(QStringLiteral("/admin/lecture/directory/*"), withCode(7, QStringLiteral("目录出错")));
    // The star stands for any lecture and the fault still lasts one request in total. The same
    // address therefore answers normally on the next line, where the token is needed for the real
    // reply.
    EXPECT_EQ(client->get(QStringLiteral("/admin/lecture/directory/12"), {}, token).msg(), QStringLiteral("目录出错"));
    EXPECT_EQ(client->get(QStringLiteral("/admin/lecture/directory/12"), {}, token).code(), 0);
}

TEST_F(BackendTest, AScriptedReplyNeedsNoLogin)
{
    devserver::Fault categories;
    categories.data = json::array({3, 7});
    server.injectFault(QStringLiteral("/student/subject/categories"), categories);
    // No token is sent, yet the code is 0. The scripted reply must therefore be given before the
    // login is checked.
    const HttpResult reply = client->get(QStringLiteral("/student/subject/categories"));
    EXPECT_EQ(reply.code(), 0);
    EXPECT_EQ(reply.data(), json::array({3, 7}));
}

TEST_F(BackendTest, DocumentsCanComeWithoutLengthOrCutShort)
{
    const QString path = QStringLiteral("/oss/lectures/L3/c1-1.pdf");
    const QByteArray whole = client->fetch(server.origin() + path).body;
    // The cut below is made at 500 bytes, so the document has to be clearly longer for the
    // difference to show.
    ASSERT_GT(whole.size(), 1000);

    devserver::Fault noLength;
    noLength.noContentLength = true;
    server.injectFault(path, noLength);
    // Read straight from the socket, where the exact header and the closing of the connection can
    // be seen.
    RawReply raw = rawGet(server.restPort(), path);
    EXPECT_TRUE(raw.head.startsWith("HTTP/1.1 200"));
    EXPECT_FALSE(raw.head.toLower().contains("content-length"));
    // With no length given, the end of the connection is the only sign that the body is complete.
    EXPECT_TRUE(raw.closedByServer);
    EXPECT_EQ(raw.body, whole);
    // A client that reads until the end gets the whole document.
    server.injectFault(path, noLength);
    // The fault was injected a second time because the raw request had used up the first.
    const HttpResult reply = client->fetch(server.origin() + path);
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.headers.contains("content-length"));
    EXPECT_EQ(reply.body, whole);

    devserver::Fault cut;
    cut.truncateAt = 500;
    // Until cleared: the HTTP client above may still send its request once more
    // after the server closed, and must not use this fault up.
    cut.times = -1;
    server.injectFault(path, cut);
    raw = rawGet(server.restPort(), path);
    // Cleared as soon as the reply is in, since this fault does not run out by itself.
    server.clearFaults();
    // The header still promises the full length while only 500 bytes follow, which is how a client
    // can tell that the document was cut short.
    EXPECT_TRUE(raw.head.toLower().contains("content-length: " + QByteArray::number(whole.size())));
    EXPECT_TRUE(raw.closedByServer);
    EXPECT_EQ(raw.body, whole.left(500));
}

TEST_F(BackendTest, ADroppedConnectionCarriesNoByte)
{
    devserver::Fault drop;
    drop.dropConnection = true;
    // A single fault is enough for the raw request, and the last line of the test shows that it
    // has been used up.
    server.injectFault(kProto, drop);
    const RawReply raw = rawGet(server.restPort(), kProto);
    EXPECT_TRUE(raw.closedByServer);
    EXPECT_TRUE(raw.head.isEmpty());
    EXPECT_EQ(client->get(kProto).code(), 0);
}

TEST_F(BackendTest, RequestsAreRecordedWithHeadersQueryAndBody)
{
    // Drops whatever was recorded before, so that exactly the two requests below are counted.
    server.clearRequests();
    // The space and the "&" have to be encoded by the client and decoded by the server. A bare "&"
    // would split the keyword into two parameters.
    client->get(QStringLiteral("/student/lecture/lecture"), {{"keyword", QStringLiteral("面试 技巧&")}, {"page", "2"}},
                QStringLiteral("tok"));
    client->post(QStringLiteral("/base/student/login"), QByteArray(R"({"password":"x"})"));
    const QList<devserver::RecordedRequest> all = server.requests();
    ASSERT_EQ(all.size(), 2);
    // Refers into the copy above, which must therefore outlive it.
    const devserver::RecordedRequest &list = all.first();
    EXPECT_EQ(list.method, QStringLiteral("GET"));
    EXPECT_EQ(list.path, QStringLiteral("/student/lecture/lecture"));
    EXPECT_EQ(list.query.value(QStringLiteral("keyword")), QStringLiteral("面试 技巧&"));
    EXPECT_EQ(list.query.value(QStringLiteral("page")), QStringLiteral("2"));
    // Header names are looked up in lower case. The token is recorded as sent, although no login
    // issued it.
    EXPECT_EQ(list.headers.value(QStringLiteral("x-token")), QStringLiteral("tok"));
    EXPECT_EQ(list.headers.value(QStringLiteral("x-app-version")), QStringLiteral("1.3.1"));
    EXPECT_EQ(server.requests(QStringLiteral("/base/student/login")).size(), 1);
    EXPECT_EQ(server.requests(QStringLiteral("/base/student/login")).first().body, QByteArray(R"({"password":"x"})"));
    // Both requests may fall into the same millisecond, so equal times are allowed.
    EXPECT_LE(list.atMs, all.last().atMs);
}
