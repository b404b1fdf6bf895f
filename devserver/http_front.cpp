#include "http_front.h"

#include "envelope.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace devserver {

namespace {

constexpr int kCutShortCloseMs = 200;
// Room for the request line and headers on top of the largest body.
constexpr qint64 kMaxHeadBytes = 64 * 1024;
constexpr int kEndlessChunkBytes = 64 * 1024;
const char *const kRequestBytes = "tessaryRequestBytes";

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
    case 413:
        return "Payload Too Large";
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

// Sends `body` at `bytesPerSecond`: at each tick, what is owed since the first byte
// (so a tick that comes late sends more, and the pace holds on a busy machine).
void trickle(QTcpSocket *socket, const QByteArray &body, qint64 bytesPerSecond, int everyMs, bool closeAfter)
{
    auto *timer = new QTimer(socket);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto sent = std::make_shared<qint64>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, bytesPerSecond, clock, sent, closeAfter] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        const qint64 owed = qMin<qint64>(body.size(), qMax<qint64>(1, bytesPerSecond * clock->elapsed() / 1000));
        if (owed > *sent) {
            socket->write(body.mid(*sent, owed - *sent));
            *sent = owed;
        }
        if (*sent >= body.size()) {
            timer->stop();
            if (closeAfter)
                socket->disconnectFromHost();
        }
    });
    timer->start(everyMs);
}

void writeReply(QTcpSocket *socket, const HttpReply &reply, bool closeAfter)
{
    if (reply.drop) {
        socket->abort();
        return;
    }
    const bool noLength = reply.noContentLength || reply.endless;
    const bool cutShort = reply.truncateAt.has_value() || reply.claimedLength.has_value();
    const bool close = closeAfter || noLength || cutShort;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!noLength)
        head += "Content-Length: " + QByteArray::number(reply.claimedLength.value_or(reply.body.size())) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    socket->setProperty(kRequestBytes, 0); // the next request starts its own count
    if (reply.stallAt) {
        // The connection stays open and silent: the client's idle limit has to end it.
        socket->write(reply.body.left(qBound<qint64>(0, *reply.stallAt, reply.body.size())));
        return;
    }
    if (reply.trickleBytesPerSecond) {
        trickle(socket, reply.body, *reply.trickleBytesPerSecond, reply.trickleEveryMs, close);
        return;
    }
    if (reply.truncateAt)
        socket->write(reply.body.left(qBound<qint64>(0, *reply.truncateAt, reply.body.size())));
    else
        socket->write(reply.body);
    // disconnectFromHost() sends what is buffered first, then closes. A cut-short body
    // closes a moment later, so the client has taken in the part it got: a client that
    // sees the connection end before any body byte may quietly send the request again.
    if (reply.endless) {
        // More whenever most of what was queued has gone out, until the client leaves.
        const QByteArray filler(kEndlessChunkBytes, ' ');
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, filler] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kEndlessChunkBytes)
                socket->write(filler);
        });
        socket->write(filler);
    } else if (cutShort) {
        const QPointer<QTcpSocket> later(socket);
        QTimer::singleShot(kCutShortCloseMs, socket, [later] {
            if (later)
                later->disconnectFromHost();
        });
    } else if (close) {
        socket->disconnectFromHost();
    }
}

// The Content-Length announced in the head at the start of `bytes`, -1 when none.
qint64 announcedLength(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    const QByteArray head = (end < 0 ? bytes : bytes.left(end)).toLower();
    const qsizetype at = head.indexOf("\r\ncontent-length:");
    if (at < 0)
        return -1;
    const qsizetype from = at + qsizetype(qstrlen("\r\ncontent-length:"));
    const qsizetype lineEnd = head.indexOf('\r', from);
    bool ok = false;
    const qint64 length = head.mid(from, lineEnd < 0 ? -1 : lineEnd - from).trimmed().toLongLong(&ok);
    return ok ? length : -1;
}

// QHttpServer reads a whole request into memory before anyone sees it. This looks at
// the bytes first: a request that announces, or has sent, more than the largest body
// is refused with the error envelope, and its connection closed.
class GuardedTcpServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before the HTTP server's own handler, so it sees new bytes first.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { guard(socket); });
        addPendingConnection(socket);
    }

private:
    static void guard(QTcpSocket *socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        const qint64 before = socket->property(kRequestBytes).toLongLong();
        const qint64 now = before + socket->bytesAvailable();
        socket->setProperty(kRequestBytes, now);
        const qint64 announced = before == 0 ? announcedLength(socket->peek(kMaxHeadBytes)) : -1;
        if (announced <= kMaxBodyBytes && now <= kMaxBodyBytes + kMaxHeadBytes)
            return;
        // The HTTP server gets no more of this request (it would gather the body).
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        HttpReply reply = fail(QStringLiteral("请求体过大（超过 %1 字节）").arg(kMaxBodyBytes));
        reply.status = 413;
        reply.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
        writeReply(socket, reply, false);
        lingerThenClose(socket);
    }

    // Closing while the client is still sending would reset the connection, and the
    // client would lose the refusal before reading it. So what still comes is read and
    // dropped until the client pauses (it has the answer) or for at most a while.
    static void lingerThenClose(QTcpSocket *socket)
    {
        constexpr int kQuietMs = 100;
        constexpr int kMaxLingerMs = 3000;
        auto *quiet = new QTimer(socket);
        quiet->setSingleShot(true);
        quiet->setInterval(kQuietMs);
        const auto close = [socket] { socket->disconnectFromHost(); };
        QObject::connect(quiet, &QTimer::timeout, socket, close);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, quiet] {
            socket->readAll();
            quiet->start();
        });
        socket->readAll();
        quiet->start();
        QTimer::singleShot(kMaxLingerMs, socket, [socket] { socket->abort(); });
    }
};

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
    auto *tcp = new GuardedTcpServer(&d->server);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return 0;
    }
    d->server.bind(tcp);
    m_port = tcp->serverPort();
    return m_port;
}

} // namespace devserver
