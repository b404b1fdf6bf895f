/*
 * Serves canned HTTP replies on a loopback port and records each parsed request before answering
 * it. Bytes gather in one buffer per connection until takeStubRequest yields a request; its path,
 * without the query, then selects a handler, and the reply leaves from a timer after its delay.
 * Handlers are looked up on arrival, so a reply registered later affects only later requests.
 */
#include "route_stub.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {
constexpr int kTrickleMs = 150;
}

RouteStub::RouteStub()
{
    // Port 0 lets the system choose a free port, which origin() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &RouteStub::onConnection);
}

QString RouteStub::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void RouteStub::onData(const QByteArray &path, const QByteArray &data)
{
    // The data is pasted in as raw JSON, so a string value must bring its own quotes.
    onReply(path, RouteReply{200, R"({"code":0,"data":)" + data + R"(,"msg":"ok"})"});
}

QByteArray RouteStub::pathOf(const QByteArray &target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QList<StubRequest> RouteStub::requests(const QByteArray &path) const
{
    QList<StubRequest> result;
    for (const StubRequest &r : m_requests)
        if (path.isEmpty() || pathOf(r.target) == path)
            result << r;
    return result;
}

void RouteStub::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // One read may bring half a request or several, so the loop runs until no complete one
            // is left.
            while (std::optional<StubRequest> request = takeStubRequest(*buffer)) {
                m_requests << *request;
                const auto handler = m_handlers.constFind(pathOf(request->target));
                const RouteReply reply = handler == m_handlers.constEnd() ? RouteReply{404, "not found", "text/plain"}
                                                                          : (*handler)(*request);
                // The socket deletes itself after disconnecting, which can happen before the delay
                // is over.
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
                    // With holdAfter 10, five bytes go out now and five after 150 ms.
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
