// The dialogue channel client against the backend's dialogue endpoint and a bare
// WebSocket endpoint.
#include "common/config_util.h"
#include "common/websocket_service.h"
#include "interview_fixture.h"

#include <QSignalSpy>
#include <QUrlQuery>

namespace {

using WebSocketServiceTest = InterviewTest;

// Asks for the instance at each use. A kept reference could outlive the object, since
// WebSocketService::resetInstance() lets a fixture drop it between tests.
WebSocketService &service()
{
    return WebSocketService::instance();
}

} // namespace

// Needs neither fixture nor server, because endpointAddress() is called on the class and builds
// the address from its four arguments.
TEST(WebSocketAddress, QueryValuesAreEncodedSoInputKeepsTheAddressShape)
{
    struct Case
    {
        const char *name;
        QString code;
        QString classId;
        QString expected;
    };
    const QString base = QStringLiteral("ws://h.example:9000/ws/dialogue?type=student");
    // Unencoded, the second code would add another type parameter and the # would start a fragment
    // that cuts the class id to 7. Encoded, they stay values: & becomes %26, = becomes %3D and #
    // becomes %23. An empty code keeps its key, giving "&code=".
    const Case cases[] = {
        {"digits", QStringLiteral("123456"), QStringLiteral("7"), base + QStringLiteral("&code=123456&class_id=7")},
        {"query characters", QStringLiteral("1&type=teacher"), QStringLiteral("7#x"),
         base + QStringLiteral("&code=1%26type%3Dteacher&class_id=7%23x")},
        {"space and path", QStringLiteral("1 2/3"), QStringLiteral("-1"),
         base + QStringLiteral("&code=1%202%2F3&class_id=-1")},
        {"empty", QString(), QStringLiteral("0"), base + QStringLiteral("&code=&class_id=0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString address = WebSocketService::endpointAddress(QStringLiteral("ws://h.example"),
                                                                  QStringLiteral("9000"), c.code, c.classId);
        EXPECT_EQ(address, c.expected);
        // Reads the address back as a server would. Three pairs mean that no value has spilled
        // into a parameter of its own, and the decoded values must equal the raw input.
        const QUrlQuery query{QUrl(address)};
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 3);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("student"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), c.code);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("class_id"), QUrl::FullyDecoded), c.classId);
    }
}

TEST_F(WebSocketServiceTest, JoinIsFlaggedAtOnceAndFramesArriveOnALaterTurn)
{
    const QString code = server.issueLoginCode();
    QSignalSpy joined(&server, &devserver::DevServer::studentJoined);
    QStringList heard;
    QObject::connect(&service(), &WebSocketService::messages, [&](const QString &text) { heard << text; });

    run(service().connect(code, QStringLiteral("7")));
    EXPECT_TRUE(service().isConnected()) << "true before the handshake has finished";
    // The channel has to exist already, because the handler below is attached to it before the
    // first frame comes in.
    ASSERT_NE(service().channel(), nullptr);

    // A handler connected after the service's own runs in the same emission: the
    // service must not have delivered the frame yet.
    int heardWhenFrameArrived = -1;
    QObject::connect(service().channel(), &QWebSocket::textMessageReceived, [&](const QString &) {
        // Records the first frame alone. By the time a second one arrives, the first may rightly
        // have been passed on, and the count would no longer be 0.
        if (heardWhenFrameArrived < 0)
            heardWhenFrameArrived = int(heard.size());
    });
    ASSERT_TRUE(waitUntil([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heardWhenFrameArrived, 0);
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined.first().at(0).toString(), code);
    EXPECT_EQ(joined.first().at(1).toString(), QStringLiteral("7"));
    // The status is the second frame after a join. The one before it is not checked here.
    EXPECT_EQ(parseJson(heard.at(1).toUtf8()).value(), (json{{"type", "status"}, {"status", 1}}));
    EXPECT_TRUE(service().isConnected());
}

TEST_F(WebSocketServiceTest, ASecondConnectWhileFlaggedOpensNothing)
{
    ConsoleCapture console;
    const QString code = server.issueLoginCode();
    run(service().connect(code, QStringLiteral("7")));
    // Kept to show that the second connect leaves the very same socket in place, not an equal new
    // one.
    QWebSocket *first = service().channel();
    run(service().connect(code, QStringLiteral("7")));
    EXPECT_EQ(console.matching(QStringLiteral("WebSocket already connected.")).size(), 1);
    EXPECT_EQ(service().channel(), first);
    // The join reaches the server some turns later. Waiting for the first one gives the quiet
    // check below a settled count to start from.
    ASSERT_TRUE(waitUntil([&] { return server.joinedStudents() == 1; }));
    EXPECT_TRUE(expectQuiet(
        "a second join", [&] { return server.joinedStudents() > 1; }, 100));
    EXPECT_EQ(server.joinedStudents(), 1);
}

TEST_F(WebSocketServiceTest, FailuresEndWithTheFlagFalseAndTheirConsoleLine)
{
    struct Case
    {
        const char *name;
        QString wsUrl;
        QString port;
        QString line;
    };
    // The two prefixes tell the failures apart: an address that cannot be opened gives "Failed to
    // connect to WebSocket: ", while a well-formed address whose port refuses gives "WebSocket
    // Error: ".
    const Case cases[] = {
        {"empty settings", QString(), QString(), QStringLiteral("Failed to connect to WebSocket: ")},
        {"not a WebSocket scheme", QStringLiteral("http://127.0.0.1"), QStringLiteral("80"),
         QStringLiteral("Failed to connect to WebSocket: ")},
        {"refused endpoint", QStringLiteral("ws://127.0.0.1"), refusedPort(), QStringLiteral("WebSocket Error: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        useEndpoint(c.wsUrl, c.port);
        run(service().connect(QStringLiteral("123456"), QStringLiteral("7")));
        // The flag is set when connecting starts, and a refusal is known only once the socket
        // reports it, so the end state has to be awaited.
        ASSERT_TRUE(waitUntil([] { return !service().isConnected(); }));
        EXPECT_EQ(console.matching(c.line).size(), 1) << console.all().toStdString();
        // Drops the channel of the failed attempt, so the next case starts without one.
        service().disconnect();
    }
}

TEST_F(WebSocketServiceTest, ServerCloseClearsTheFlagAndTheNextConnectReplacesTheChannel)
{
    ConsoleCapture console;
    RawServer raw;
    useEndpoint(raw.wsUrl(), raw.port());
    run(service().connect(QStringLiteral("1"), QStringLiteral("7")));
    ASSERT_TRUE(raw.waitClient());
    // A QPointer turns null if the old socket is deleted when it is replaced. The comparison after
    // the second connect then never touches a dangling pointer and still demands a new channel.
    QPointer<QWebSocket> first = service().channel();
    raw.closeClient();
    ASSERT_TRUE(waitUntil([] { return !service().isConnected(); }));
    EXPECT_TRUE(console.contains(QStringLiteral("WebSocket Connection Closed")));
    EXPECT_EQ(service().channel(), first.data()) << "the reference stays until the next connect";

    run(service().connect(QStringLiteral("2"), QStringLiteral("7")));
    EXPECT_TRUE(service().isConnected());
    EXPECT_NE(service().channel(), first.data());
    ASSERT_TRUE(raw.waitClient());
    // The old socket may still have signals under way. The wait gives them time to arrive, since a
    // handler that did not check which channel had ended would clear the new one's flag.
    EXPECT_TRUE(expectQuiet(
        "the old channel's end to clear the new one's flag", [] { return !service().isConnected(); }, 50));
    EXPECT_TRUE(service().isConnected()) << "the old channel's end does not touch the new one";
}

TEST_F(WebSocketServiceTest, FramesArePassedOnUnchangedAndBinaryFramesAreDropped)
{
    ConsoleCapture console;
    RawServer raw;
    useEndpoint(raw.wsUrl(), raw.port());
    QStringList heard;
    QObject::connect(&service(), &WebSocketService::messages, [&](const QString &text) { heard << text; });
    run(service().connect(QStringLiteral("1"), QStringLiteral("7")));
    ASSERT_TRUE(raw.waitClient());
    // None of these is one plain JSON object: the first is no JSON, the second holds two objects
    // and the third is an array. The service must not parse or split them, so each frame gives one
    // string.
    const QStringList frames{QStringLiteral("plain text"), QStringLiteral("{\"a\":1}{\"b\":2}"),
                             QStringLiteral("[1,2]")};
    raw.sendText(frames.at(0));
    // Sent between two text frames, so the check of the whole list also shows that dropping it
    // neither loses nor reorders its neighbours. The length is given because the bytes are not
    // text.
    raw.client()->sendBinaryMessage(QByteArray("\x01\x02", 2));
    raw.sendText(frames.at(1));
    raw.sendText(frames.at(2));
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3; }));
    EXPECT_TRUE(expectQuiet(
        "a fourth frame passed on", [&] { return heard.size() > 3; }, 30));
    EXPECT_EQ(heard, frames);
    EXPECT_EQ(console.matching(QStringLiteral("not text")).size(), 1);
    EXPECT_TRUE(service().isConnected());
}

TEST_F(WebSocketServiceTest, SendingNeedsAnOpenChannelAndKeepsMemberOrder)
{
    ConsoleCapture console;
    service().sendMessage(json{{"type", "status"}, {"user_type", "student"}});
    // Without a channel the call ends with this console line instead of opening a connection.
    EXPECT_EQ(console.matching(QStringLiteral("WebSocket is not connected")).size(), 1);

    run(service().connect(server.issueLoginCode(), QStringLiteral("7")));
    // Sent before the handshake has finished: held until it has.
    const json message{
        {"type", "select_done"}, {"code", "1"}, {"user_type", "student"}, {"status", 3}, {"message", "5"}};
    service().sendMessage(message);
    // The line is written by the call itself, although the frame has not gone out yet.
    EXPECT_TRUE(console.contains(QStringLiteral("send message: ") + jsonText(message)));
    ASSERT_TRUE(waitUntil([&] { return studentMessages(server).size() == 1; }));
    const json received = studentMessages(server).first();
    EXPECT_EQ(received, message);
    // The member order is checked by walking the keys. Sorted by name they would run code,
    // message, status, type, user_type, so a JSON type that sorts its members fails here.
    std::vector<std::string> keys;
    for (auto it = received.begin(); it != received.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "code", "user_type", "status", "message"}));

    service().disconnect();
    EXPECT_FALSE(service().isConnected());
    EXPECT_EQ(service().channel(), nullptr);
    // Forgets the "not connected" line from the start of the test. Otherwise the count below would
    // be 2.
    console.clear();
    service().sendMessage(message);
    EXPECT_EQ(console.matching(QStringLiteral("WebSocket is not connected")).size(), 1);
    // Once the backend has seen the student leave, a frame sent on the old connection would have
    // been counted. The total of 1 shows that the last message was not sent.
    ASSERT_TRUE(waitUntil([&] { return server.joinedStudents() == 0; }));
    EXPECT_EQ(studentMessages(server).size(), 1);
}

TEST_F(WebSocketServiceTest, DisconnectWithoutAChannelOnlyClearsTheFlag)
{
    // Forces a state in which the flag claims a connection but there is no socket to close.
    // disconnect() must cope with the missing channel and still clear the flag.
    service().isConnected = true;
    service().disconnect();
    EXPECT_FALSE(service().isConnected());
    EXPECT_EQ(service().channel(), nullptr);
}

TEST_F(WebSocketServiceTest, DisposeEndsTheStreamForGood)
{
    RawServer raw;
    useEndpoint(raw.wsUrl(), raw.port());
    QStringList heard;
    int ended = 0;
    QObject::connect(&service(), &WebSocketService::messages, [&](const QString &text) { heard << text; });
    QObject::connect(&service(), &WebSocketService::messagesClosed, [&] { ++ended; });
    run(service().connect(QStringLiteral("1"), QStringLiteral("7")));
    ASSERT_TRUE(raw.waitClient());
    raw.sendText(QStringLiteral("before"));
    // The first frame must be through before the dispose, so that the list can tell frames from
    // before and after it.
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
    service().dispose();
    EXPECT_EQ(ended, 0) << "the end arrives on a later turn";
    // The stream's end is still to come at this point, so this frame tests the gap between
    // dispose() and messagesClosed.
    raw.sendText(QStringLiteral("after"));
    ASSERT_TRUE(waitUntil([&] { return ended > 0; }, "the stream's end"));
    EXPECT_TRUE(
        expectQuiet("a frame or a second end after the dispose", [&] { return heard.size() > 1 || ended > 1; }));
    EXPECT_EQ(heard, QStringList{QStringLiteral("before")});
    EXPECT_EQ(ended, 1);
}
