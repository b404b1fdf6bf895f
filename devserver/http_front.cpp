#include "http_front.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace devserver {

namespace {

constexpr int kCutShortCloseMs = 200;

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

HttpRequest convert(const QHttpServerRequest &request)
{
    HttpRequest out;
    out.method = methodName(request.method());
    out.path = request.url().path(QUrl::FullyDecoded);
    const QUrlQuery query(request.url());
    out.query = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : request.headers())
        out.headers.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
    out.body = request.body();
    return out;
}

void writeReply(QTcpSocket *socket, const HttpReply &reply, bool closeAfter)
{
    if (reply.drop) {
        socket->abort();
        return;
    }
    const bool close = closeAfter || reply.noContentLength || reply.truncateAt.has_value();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.noContentLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    if (reply.stallAt) {
        // The connection stays open and silent: the client's idle limit has to end it.
        socket->write(reply.body.left(qBound<qint64>(0, *reply.stallAt, reply.body.size())));
        return;
    }
    if (reply.truncateAt)
        socket->write(reply.body.left(qBound<qint64>(0, *reply.truncateAt, reply.body.size())));
    else
        socket->write(reply.body);
    // disconnectFromHost() sends what is buffered first, then closes. A cut-short body
    // closes a moment later, so the client has taken in the part it got: a client that
    // sees the connection end before any body byte may quietly send the request again.
    if (reply.truncateAt) {
        const QPointer<QTcpSocket> later(socket);
        QTimer::singleShot(kCutShortCloseMs, socket, [later] {
            if (later)
                later->disconnectFromHost();
        });
    } else if (close) {
        socket->disconnectFromHost();
    }
}

} // namespace

QString HttpRequest::queryValue(const QString &name, const QString &fallback) const
{
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return fallback;
}

bool HttpRequest::hasQuery(const QString &name) const
{
    for (const auto &item : query) {
        if (item.first == name)
            return true;
    }
    return false;
}

struct HttpFront::Impl
{
    QHttpServer server;
    HttpHandler handler;
};

HttpFront::HttpFront(HttpHandler handler, QObject *parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->handler = std::move(handler);
    // No routes: every request reaches this one handler, which owns the routing, so
    // that faults and the login check apply the same way to every path.
    d->server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const QPointer<QTcpSocket> socket = responder.socket();
        // The responder is kept alive with the reply callback; writing goes straight to
        // the connection, which may be gone by the time a delayed reply is ready.
        auto keep = std::make_shared<QHttpServerResponder>(std::move(responder));
        HttpRequest converted = convert(request);
        const bool closeAfter =
            converted.headers.value(QStringLiteral("connection")).toLower() == QLatin1String("close");
        auto answered = std::make_shared<bool>(false);
        Respond respond = [socket, keep, closeAfter, answered](HttpReply reply) {
            if (*answered)
                return;
            *answered = true;
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                writeReply(socket, reply, closeAfter);
        };
        d->handler(std::move(converted), std::move(respond));
    });
}

HttpFront::~HttpFront() = default;

quint16 HttpFront::listen(quint16 port)
{
    m_port = d->server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

} // namespace devserver
