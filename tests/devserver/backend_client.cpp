/*
 * Turns asynchronous Qt networking into blocking calls that a test can write line by line. Every
 * HTTP helper ends in BackendClient::send, which waits in a nested event loop and returns status,
 * headers, body and parsed envelope together. The WebSocket side collects messages through signal
 * handlers, and its wait methods poll what those handlers set. The raw GET and the decryption
 * stand apart from both, to look at the bytes on the wire and at encrypted text.
 */
#include "backend_client.h"

#include "../support/test_util.h"
#include "deploy_settings.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrlQuery>
#include <openssl/evp.h>

// Paths are appended to the origin as they are, so each must begin with a slash.
BackendClient::BackendClient(const QString &origin) : m_origin(origin) { }

HttpResult BackendClient::send(const QByteArray &method, const QString &url, const QByteArray &body,
                               const QString &token, const std::optional<QList<QPair<QByteArray, QByteArray>>> &headers)
{
    QNetworkRequest request{QUrl(url)};
    // Given headers replace the usual ones entirely, and the token is then ignored. An empty list
    // counts as given too, and sends none of them.
    if (headers) {
        for (const auto &[name, value] : *headers)
            request.setRawHeader(name, value);
    } else {
        request.setRawHeader("X-App-Version", "1.3.1");
        // Tests for null, not for empty: an empty but non-null token still sends the header, which
        // the token tests rely on.
        if (!token.isNull())
            request.setRawHeader("X-Token", token.toUtf8());
        if (method == "POST")
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    request.setTransferTimeout(60000); // the first request of a large document draws it: slow on a sanitized build
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would block for good.
    if (!reply->isFinished())
        loop.exec();
    HttpResult result;
    // Without an HTTP reply the attribute is an invalid QVariant, which toInt turns into 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.networkError = reply->error();
    result.body = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    // With exceptions off, a body that is not JSON gives a discarded value; code() then reports
    // -1, while data() throws.
    result.envelope = json::parse(result.body.constBegin(), result.body.constEnd(), nullptr, false);
    reply->deleteLater();
    return result;
}

HttpResult BackendClient::get(const QString &path, const QList<QPair<QString, QString>> &query, const QString &token)
{
    QUrl url(m_origin + path);
    if (!query.isEmpty()) {
        QUrlQuery q;
        q.setQueryItems(query);
        url.setQuery(q);
    }
    return send("GET", url.toString(), {}, token);
}

HttpResult BackendClient::post(const QString &path, const QByteArray &body, const QString &token)
{
    return send("POST", m_origin + path, body, token);
}

HttpResult BackendClient::postJson(const QString &path, const json &body, const QString &token)
{
    return post(path, QByteArray::fromStdString(body.dump()), token);
}

HttpResult BackendClient::postWithHeaders(const QString &path, const QByteArray &body,
                                          const QList<QPair<QByteArray, QByteArray>> &headers)
{
    return send("POST", m_origin + path, body, {}, headers);
}

// Neither the origin nor a token is added, so the address must be complete.
HttpResult BackendClient::fetch(const QString &url)
{
    return send("GET", url, {}, {});
}

// The code is read from the server before the login request, which uses the captcha up. A refused
// login has no token in its data, so at() throws instead of returning an empty token.
QString BackendClient::login(devserver::DevServer &server, int index)
{
    const HttpResult captcha = post(QStringLiteral("/base/captcha"), {});
    const QString id = QString::fromStdString(captcha.data().at("captchaId").get<std::string>());
    const devserver::SeededStudent student = devserver::DevServer::students().at(index);
    const HttpResult reply = postJson(QStringLiteral("/base/student/login"),
                                      json{{"password", student.password.toStdString()},
                                           {"captcha", server.captchaCode(id).toStdString()},
                                           {"captchaId", id.toStdString()}});
    return QString::fromStdString(reply.data().at("token").get<std::string>());
}

RawReply rawGet(quint16 port, const QString &path)
{
    QTcpSocket socket;
    RawReply reply;
    QByteArray all;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { all += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { reply.closedByServer = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return reply;
    // Everything but the slash is encoded, so a question mark becomes %3F and a query cannot be
    // passed this way.
    socket.write("GET " + QUrl::toPercentEncoding(path, "/") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The server's close marks the end of the reply. After five seconds without one, whatever has
    // arrived is returned with closedByServer still false.
    waitUntil([&] { return reply.closedByServer; }, 5000);
    all += socket.readAll();
    // Only the first blank line separates head from body: found at 50, the body starts at 54.
    // Without one, everything counts as head.
    const qsizetype split = all.indexOf("\r\n\r\n");
    reply.head = split < 0 ? all : all.left(split);
    reply.body = split < 0 ? QByteArray() : all.mid(split + 4);
    return reply;
}

// The handlers are attached before open, so no early signal is missed. m_connected stays true
// after a close; m_closed is what reports the end.
StudentSocket::StudentSocket(const QString &url) : m_socket(std::make_unique<QWebSocket>())
{
    QObject::connect(m_socket.get(), &QWebSocket::connected, [this] { m_connected = true; });
    QObject::connect(m_socket.get(), &QWebSocket::disconnected, [this] { m_closed = true; });
    QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [this](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        // Text that is not JSON is stored as a discarded value, so it still counts in
        // waitMessages.
        m_messages.append(json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false));
    });
    m_socket->open(QUrl(url));
}

StudentSocket::~StudentSocket()
{
    // Detaches the handlers first, because closing the socket may emit signals and they write to
    // members of an object that is going away.
    m_socket->disconnect();
    m_socket->abort();
}

bool StudentSocket::waitConnected(int timeoutMs)
{
    return waitUntil([this] { return m_connected; }, timeoutMs);
}

// Counts from the opening of the socket, not from this call: with two messages already there,
// waiting for the next one takes a count of 3.
bool StudentSocket::waitMessages(int count, int timeoutMs)
{
    return waitUntil([this, count] { return m_messages.size() >= count; }, timeoutMs);
}

bool StudentSocket::waitClosed(int timeoutMs)
{
    return waitUntil([this] { return m_closed; }, timeoutMs);
}

void StudentSocket::send(const json &message)
{
    sendText(QString::fromStdString(message.dump()));
}

void StudentSocket::sendText(const QString &text)
{
    m_socket->sendTextMessage(text);
}

QString dialogueUrl(const devserver::DevServer &server, const QString &code, const QString &classId)
{
    // The code and class id go in unencoded, so they must already suit a query. Port 5000, code AB
    // and class 3 end in :5000/ws/dialogue?type=student&code=AB&class_id=3.
    return QStringLiteral("%1:%2/ws/dialogue?type=student&code=%3&class_id=%4")
        .arg(server.wsUrl())
        .arg(server.wsPort())
        .arg(code, classId);
}

std::optional<QString> decryptText(const QString &base64, const QString &k2Base64)
{
    const QByteArray k1 = QByteArray::fromBase64(QByteArray(deploy::kClientKey));
    const QByteArray k2 = QByteArray::fromBase64(k2Base64.toLatin1());
    const QByteArray all = QByteArray::fromBase64(base64.toLatin1());
    // The shortest valid input is 32 bytes: 16 of IV and one cipher block, as padding makes even
    // an empty text fill a block.
    if (k1.size() != 32 || k2.size() != 32 || all.size() < 32)
        return std::nullopt;
    unsigned char key[32];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(k1[i] ^ k2[i]);
    const QByteArray cipher = all.mid(16);
    // One block more than the cipher text, the room OpenSSL asks for when decrypting.
    QByteArray plain(cipher.size() + 16, '\0');
    int n = 0;
    int tail = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // The IV is read from the first 16 bytes of the input. The chain stops at the first failure;
    // bad padding, the usual sign of a wrong key, shows only in the final step.
    const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key,
                                       reinterpret_cast<const unsigned char *>(all.constData()))
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &n,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size()))
        && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    // Cuts off padding and spare room: a 20-byte text has 32 bytes of cipher, so n is 16, tail is
    // 4 and 20 bytes remain.
    plain.resize(n + tail);
    return QString::fromUtf8(plain);
}
