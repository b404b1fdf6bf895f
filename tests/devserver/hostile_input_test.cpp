// Bodies and dialogue messages that would cost the backend its stack or its memory
// are refused with the ordinary error, and the backend goes on serving.
#include "../support/test_util.h"
#include "backend_client.h"
#include "devserver/envelope.h"

#include <QTcpSocket>

namespace {

const QString kLogin = QStringLiteral("/base/student/login");
const QString kProto = QStringLiteral("/admin/config/config/proto");
constexpr int kDeepLevels = 100000;

QByteArray deeplyNested(const QByteArray &prefix, const QByteArray &suffix)
{
    return prefix + QByteArray(kDeepLevels, '[') + QByteArray(kDeepLevels, ']') + suffix;
}

QString tooLarge()
{
    return QStringLiteral("请求体过大（超过 %1 字节）").arg(devserver::kMaxBodyBytes);
}

// Writes `head`, then `chunk` over and over while the server reads, until the server
// answers (the wire's bytes, as they came) and closes. Stops sending at `maxBytes`.
RawReply sendUntilAnswered(quint16 port, const QByteArray &head, const QByteArray &chunk, qint64 maxBytes)
{
    QTcpSocket socket;
    QByteArray received;
    RawReply out;
    qint64 sent = 0;
    auto more = [&] {
        if (chunk.isEmpty() || !received.isEmpty() || sent >= maxBytes
            || socket.state() != QAbstractSocket::ConnectedState || socket.bytesToWrite() >= chunk.size())
            return;
        socket.write(chunk);
        sent += chunk.size();
    };
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write(head);
        more();
    });
    QObject::connect(&socket, &QTcpSocket::bytesWritten, more);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { out.closedByServer = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(waitUntil([&] { return out.closedByServer; }, 15000))
        << "the server never closed the connection (" << sent << " body bytes sent)";
    received += socket.readAll();
    const qsizetype split = received.indexOf("\r\n\r\n");
    out.head = split < 0 ? received : received.left(split);
    out.body = split < 0 ? QByteArray() : received.mid(split + 4);
    return out;
}

QByteArray postHead(const QString &path, const QByteArray &lengthHeader)
{
    return "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n" + lengthHeader
        + "\r\n";
}

} // namespace

TEST_F(BackendTest, OversizedBodiesAreRefusedWithTheErrorEnvelopeAndTheServerGoesOn)
{
    struct Case
    {
        const char *name;
        QByteArray head;
        QByteArray chunk; // sent again and again after the head
        qint64 maxBytes;  // how much of the body the client sends at most
    };
    const Case cases[] = {
        // Announced, and only a little of it sent: refused on the announcement.
        {"Content-Length of 2 GB", postHead(kLogin, "Content-Length: 2147483648\r\n"), QByteArray(1024, ' '), 1024},
        // Just over the cap, all of it sent.
        {"body one byte over the cap",
         postHead(kLogin, "Content-Length: " + QByteArray::number(devserver::kMaxBodyBytes + 1) + "\r\n"),
         QByteArray(devserver::kMaxBodyBytes + 1, ' '), devserver::kMaxBodyBytes + 1},
        // No length at all: chunks that would go on past the cap for ever.
        {"chunked body without end", postHead(kLogin, "Transfer-Encoding: chunked\r\n"),
         "1000\r\n" + QByteArray(0x1000, ' ') + "\r\n", 4 * devserver::kMaxBodyBytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RawReply reply = sendUntilAnswered(server.restPort(), c.head, c.chunk, c.maxBytes);
        EXPECT_TRUE(reply.head.startsWith("HTTP/1.1 413 ")) << reply.head.toStdString();
        const json envelope = json::parse(reply.body.constBegin(), reply.body.constEnd(), nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << reply.body.left(200).toStdString();
        EXPECT_EQ(envelope.value("code", -1), devserver::kCodeError);
        EXPECT_EQ(QString::fromStdString(envelope.value("msg", std::string())), tooLarge());
        EXPECT_TRUE(server.requests(kLogin).isEmpty()) << "no route saw the body";

        const HttpResult next = client->get(kProto);
        EXPECT_EQ(next.status, 200);
        EXPECT_EQ(next.code(), 0) << "the server goes on serving";
    }
}

TEST_F(BackendTest, DeeplyNestedBodiesAreRefusedBeforeParsing)
{
    struct Case
    {
        const char *name;
        QString path;
        QByteArray body;
        bool refused; // as too deep; otherwise the route's own check answers
    };
    const QString token = client->login(server);
    const QString deep = QStringLiteral("请求体嵌套过深（超过 64 层）");
    const Case cases[] = {
        {"public login route, nested value", kLogin, deeplyNested(R"({"password":)", "}"), true},
        {"public login route, bare arrays", kLogin, deeplyNested({}, {}), true},
        {"student route, nested member", QStringLiteral("/student/update_work_content"),
         deeplyNested(R"({"workContent":"a","x":)", "}"), true},
        {"brackets inside a string are only text", kLogin,
         R"({"captcha":")" + QByteArray(kDeepLevels, '[') + R"(\"{{{{"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult reply = client->post(c.path, c.body, token);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.code(), devserver::kCodeError);
        if (c.refused)
            EXPECT_EQ(reply.msg(), deep);
        else
            EXPECT_NE(reply.msg(), deep);
        EXPECT_EQ(client->get(kProto).code(), 0) << "the server goes on serving";
    }
}

TEST_F(BackendTest, HostileDialogueMessagesAreRefusedAndTheChannelGoesOn)
{
    auto student = std::make_unique<StudentSocket>(dialogueUrl(server, server.issueLoginCode()));
    ASSERT_TRUE(student->waitMessages(2)) << "the join messages";

    // A deep message: refused with the protocol's error; the connection stays.
    student->sendText(QString::fromLatin1(deeplyNested(R"({"type":"select_done","message":)", "}")));
    ASSERT_TRUE(student->waitMessages(3)) << "the refusal";
    EXPECT_EQ(student->messages().at(2), (json{{"type", "error"}, {"message", "消息嵌套过深（超过 64 层）"}}));
    student->send(json{{"type", "select_done"}, {"message", "7"}});
    ASSERT_TRUE(waitUntil([&] { return server.receivedMessages().size() == 1; }))
        << "a good message after the refused one";
    EXPECT_EQ(server.receivedMessages().first().value("message", std::string()), "7");

    // A frame over the limit: the connection closes with "too much data".
    student->sendText(QString(int(devserver::kMaxBodyBytes) + 1, QLatin1Char('x')));
    ASSERT_TRUE(student->waitClosed(10000)) << "the close after the oversized frame";
    EXPECT_EQ(student->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_EQ(server.receivedMessages().size(), 1);

    // Others still join.
    StudentSocket next(dialogueUrl(server, server.issueLoginCode()));
    EXPECT_TRUE(next.waitMessages(2)) << "a new student's join messages";
}
