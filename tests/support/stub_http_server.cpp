/*
 * Plays a scripted HTTP peer, driven wholly by the event loop of its thread. Each connection
 * gathers bytes in a buffer of its own; whole requests are cut off its front, recorded and matched
 * with a reply, which a timer then writes. The reply is chosen once the request is complete, not
 * when it is written, so a handler or script must be in place before the request arrives.
 */
#include "stub_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {
constexpr int kTrickleMs = 150;
}

StubHttpServer::StubHttpServer()
{
    m_clock.start();
    // Port 0 lets the system pick a free port, so servers in parallel test programs do not
    // collide; origin() reports the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
}

QString StubHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

std::optional<StubRequest> takeStubRequest(QByteArray &buffer)
{
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    StubRequest request;
    // Splitting at the line feed leaves a carriage return on each line, which the trimmed() calls
    // below remove.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // value() gives an empty array for a missing part, where an index out of range would not be
    // allowed.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    int length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.insert(name, value);
        if (name == "content-length")
            length = value.toInt();
    }
    // The buffer stays untouched until the request is whole, so a partial one is parsed afresh
    // when more bytes come. With headEnd 40 and a Content-Length of 10, 54 bytes are needed: the
    // blank line's separator takes 4.
    if (buffer.size() < headEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    return request;
}

QByteArray stubReplyHead(int status, const QByteArray &contentType, qint64 length)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    return out;
}

void StubHttpServer::onData(const QByteArray &path, const QByteArray &data)
{
    onReply(path, StubReply{200, R"({"code":0,"data":)" + data + R"(,"msg":"ok"})"});
}

QByteArray StubHttpServer::pathOf(const QByteArray &target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QList<StubRequest> StubHttpServer::requests(const QByteArray &path) const
{
    QList<StubRequest> result;
    for (const StubRequest &r : m_requests)
        if (pathOf(r.target) == path)
            result << r;
    return result;
}

StubReply StubHttpServer::replyTo(const StubRequest &request)
{
    const auto handler = m_handlers.constFind(pathOf(request.target));
    if (handler != m_handlers.constEnd())
        return (*handler)(request);
    // The fallback can be used again and again, while a scripted reply is spent; a path with a
    // handler spends none.
    return m_script.isEmpty() ? m_fallback : m_script.takeFirst();
}

void StubHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // One read may bring several requests or only part of one, so this runs until no whole
            // request is left.
            while (std::optional<StubRequest> request = takeStubRequest(*buffer)) {
                request->atMs = m_clock.elapsed();
                m_requests << *request;
                const StubReply reply = replyTo(*request);
                // The client may disconnect during the delay, which deletes the socket; the guard
                // is then null and the reply is dropped.
                QPointer<QTcpSocket> guard(socket);
                QTimer::singleShot(reply.delayMs, this, [guard, reply] {
                    if (!guard)
                        return;
                    const QByteArray head = reply.announceLength
                        ? stubReplyHead(reply.status, reply.contentType, reply.body.size())
                        : "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType
                            + "\r\nConnection: close\r\n\r\n";
                    if (reply.holdAfter < 0) {
                        guard->write(head + reply.body);
                        return;
                    }
                    // The held part arrives in two pieces a moment apart, as a real
                    // transfer does, then nothing more comes.
                    const QByteArray part = reply.body.left(reply.holdAfter);
                    // The announced length still counts the whole body, so the client goes on
                    // waiting: of 1000 bytes with holdAfter 300, 150 go now and 150 after
                    // kTrickleMs.
                    guard->write(head + part.left(part.size() / 2));
                    QTimer::singleShot(kTrickleMs, guard, [guard, rest = part.mid(part.size() / 2)] {
                        if (guard)
                            guard->write(rest);
                    });
                });
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
