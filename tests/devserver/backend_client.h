#pragma once
// Speaks plain HTTP and WebSocket to an in-process development backend, the way a
// client that knows nothing of this code base would.
#include "devserver/dev_server.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using devserver::json;

struct HttpResult
{
    int status = 0;       // 0 when no HTTP reply arrived
    int networkError = 0; // QNetworkReply::NetworkError
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    json envelope;                        // the body as JSON (discarded when it is not JSON)

    int code() const { return envelope.is_object() ? envelope.value("code", -1) : -1; }
    QString msg() const
    {
        return envelope.is_object() ? QString::fromStdString(envelope.value("msg", std::string())) : QString();
    }
    const json &data() const { return envelope.at("data"); }
};

class BackendClient
{
public:
    explicit BackendClient(const QString &origin);

    HttpResult get(const QString &path, const QList<QPair<QString, QString>> &query = {}, const QString &token = {});
    HttpResult post(const QString &path, const QByteArray &body, const QString &token = {});
    HttpResult postJson(const QString &path, const json &body, const QString &token = {});
    // A POST with these headers in place of the usual ones.
    HttpResult postWithHeaders(const QString &path, const QByteArray &body,
                               const QList<QPair<QByteArray, QByteArray>> &headers);
    // A GET of an absolute address.
    HttpResult fetch(const QString &url);

    // Logs in as seeded student `index`, reading the captcha through the test hook.
    QString login(devserver::DevServer &server, int index = 0);

private:
    HttpResult send(const QByteArray &method, const QString &url, const QByteArray &body, const QString &token,
                    const std::optional<QList<QPair<QByteArray, QByteArray>>> &headers = std::nullopt);
    QString m_origin;
    QNetworkAccessManager m_network;
};

// A GET written and read byte by byte on a plain socket, for what the wire carries
// (QNetworkAccessManager quietly retries or completes some broken replies).
struct RawReply
{
    QByteArray head; // status line and headers
    QByteArray body; // everything after the blank line, until the server closed
    bool closedByServer = false;
};
RawReply rawGet(quint16 port, const QString &path);

// One student on the dialogue channel.
class StudentSocket
{
public:
    explicit StudentSocket(const QString &url);
    ~StudentSocket();
    bool waitConnected(int timeoutMs = 3000);
    // Waits until at least `count` messages have arrived.
    bool waitMessages(int count, int timeoutMs = 3000);
    bool waitClosed(int timeoutMs = 3000);
    void send(const json &message);
    void sendText(const QString &text);
    QList<json> messages() const { return m_messages; }
    bool connected() const { return m_connected; }
    QWebSocketProtocol::CloseCode closeCode() const { return m_socket->closeCode(); }

private:
    std::unique_ptr<QWebSocket> m_socket;
    QList<json> m_messages;
    bool m_connected = false;
    bool m_closed = false;
};

QString dialogueUrl(const devserver::DevServer &server, const QString &code,
                    const QString &classId = QStringLiteral("3"));

// AES-256-CBC of Base64(IV + cipher text) under K1 XOR K2: the client's side of the
// text cipher, written out here so the test does not lean on the backend's code.
std::optional<QString> decryptText(const QString &base64, const QString &k2Base64);

// A backend started on free ports for each test.
struct BackendTest : ::testing::Test
{
    devserver::DevServer server;
    std::unique_ptr<BackendClient> client;
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        client = std::make_unique<BackendClient>(server.origin());
    }
};
