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
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &RouteStub::onConnection);
}

QString RouteStub::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void RouteStub::onData(const QByteArray &path, const QByteArray &data)
{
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
            const int headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            StubRequest request;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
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
            if (buffer->size() < headEnd + 4 + length)
                return;
            request.body = buffer->mid(headEnd + 4, length);
            buffer->remove(0, headEnd + 4 + length);
            m_requests << request;
            const auto handler = m_handlers.constFind(pathOf(request.target));
            const RouteReply reply = handler == m_handlers.constEnd() ? RouteReply{404, "not found", "text/plain"}
                                                                      : (*handler)(request);
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(reply.delayMs, this, [guard, reply] {
                if (!guard)
                    return;
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                out += "Content-Type: " + reply.contentType + "\r\n";
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                out += "Connection: keep-alive\r\n\r\n";
                if (reply.holdAfter < 0) {
                    guard->write(out + reply.body);
                    return;
                }
                // The held part arrives in two pieces a moment apart, as a real
                // transfer does, then nothing more comes.
                const QByteArray part = reply.body.left(reply.holdAfter);
                guard->write(out + part.left(part.size() / 2));
                QTimer::singleShot(kTrickleMs, guard, [guard, rest = part.mid(part.size() / 2)] {
                    if (guard)
                        guard->write(rest);
                });
            });
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
