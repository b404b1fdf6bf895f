/*
 * Holds one WebSocket channel to the dialogue endpoint and passes its text frames on through the
 * messages signal. connect() checks the address, makes a socket, wires its handlers in attach()
 * and opens it; sendMessage() queues frames until the handshake is done. isConnected is raised
 * before the handshake and drops on an error, a close or disconnect(). Old sockets may still
 * report events while they close, so handlers compare their socket with m_channel before they
 * touch shared state.
 */
#include "websocket_service.h"

#include "bounded_input.h"
#include "config_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/timings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <memory>

namespace {

WebSocketService *&sharedInstance()
{
    static WebSocketService *instance = nullptr;
    return instance;
}

// A channel that is being closed gets this long to finish its closing handshake.
constexpr int kCloseGraceMs = 3000;

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

WebSocketService &WebSocketService::instance()
{
    WebSocketService *&instance = sharedInstance();
    if (!instance)
        instance = new WebSocketService;
    return *instance;
}

void WebSocketService::resetInstance()
{
    // The shared pointer is null before the destructor runs, and the next instance() makes a new
    // service.
    delete std::exchange(sharedInstance(), nullptr);
}

WebSocketService::~WebSocketService()
{
    if (m_channel)
        m_channel->abort();
}

bool WebSocketService::isOpen() const
{
    // isConnected alone is also true during the handshake, so the socket's own state is asked too.
    return isConnected() && m_channel && m_channel->state() == QAbstractSocket::ConnectedState;
}

QWebSocket *WebSocketService::channel() const
{
    return m_channel;
}

QString WebSocketService::endpointAddress(const QString &wsUrl, const QString &wsPort, const QString &code,
                                          const QString &classId)
{
    // All four values go in with one arg() call: with chained calls, the %2F of an encoded slash
    // in code would be taken for place marker %2.
    return QStringLiteral("%1:%2/ws/dialogue?type=student&code=%3&class_id=%4")
        .arg(wsUrl, wsPort, encoded(code), encoded(classId));
}

QCoro::Task<> WebSocketService::connect(QString code, QString classId)
{
    if (isConnected()) {
        console(QStringLiteral("WebSocket already connected."));
        co_return;
    }
    try {
        // A bad address ends in the catch below, before the old channel is touched: the caller
        // sees isConnected false and a console line, not an exception.
        const QString address = endpointAddress(ConfigUtil::wsUrl, ConfigUtil::wsPort, code, classId);
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid())
            throw AppError(url.errorString());
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))
            throw AppError(QStringLiteral("not a WebSocket address: %1").arg(url.toDisplayString()));
        if (url.host().isEmpty())
            throw AppError(QStringLiteral("no host in %1").arg(url.toDisplayString()));

        // A channel left over from an error or a close by the server is replaced.
        if (m_channel)
            release(m_channel);
        auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        // Qt would take a 2 GiB message; a larger one than this closes the channel (1009).
        socket->setMaxAllowedIncomingMessageSize(kMaxDialogueMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxDialogueMessageBytes);
        m_channel = socket;
        m_pending.clear();
        // Flag and handlers are in place before open(), so a failure reported during open() is
        // handled and its false is not overwritten.
        isConnected = true;
        attach(socket);
        socket->open(url);
    } catch (const std::exception &e) {
        isConnected = false;
        console(QStringLiteral("Failed to connect to WebSocket: %1").arg(errorText(e)));
    }
}

void WebSocketService::fail(QWebSocket *socket, const QString &reason)
{
    console(QStringLiteral("WebSocket Error: %1").arg(reason));
    // The state is cleared before abort(), whose disconnected signal may run the handlers from
    // attach() at once. For an old socket the flag and the queue belong to its successor and stay
    // as they are.
    if (socket == m_channel) {
        m_pending.clear();
        isConnected = false;
    }
    socket->abort();
}

// The socket is the context of the timers and the liveness handlers, so they end with it and
// cannot run on a deleted one.
void WebSocketService::attach(QWebSocket *socket)
{
    // Anything from the server shows the link is alive; the pings ask for a sign.
    auto heard = std::make_shared<QElapsedTimer>();
    heard->start();
    const int handshakeMs = timings().socket.handshakeMs;
    // Whatever stage it is at (looking up, connecting, waiting for the upgrade's
    // answer), a connection not complete by then has failed.
    QTimer::singleShot(handshakeMs, socket, [this, socket, handshakeMs] {
        // An unconnected socket has already failed or closed, and a closing one is left to its
        // closing handshake.
        const auto state = socket->state();
        if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::UnconnectedState
            && state != QAbstractSocket::ClosingState)
            fail(socket, QStringLiteral("the server did not complete the connection within %1 ms").arg(handshakeMs));
    });
    auto *pings = new QTimer(socket);
    pings->setInterval(timings().socket.pingMs);
    const int silenceMs = timings().socket.silenceMs;
    // Silence is only looked at on a ping tick, so a dead link is noticed up to about one interval
    // after the limit: with 10 s pings and a 25 s limit, by about 35 s.
    QObject::connect(pings, &QTimer::timeout, socket, [this, socket, pings, heard, silenceMs] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            pings->stop();
        } else if (heard->elapsed() > silenceMs) {
            pings->stop();
            fail(socket, QStringLiteral("no answer from the server for %1 ms").arg(heard->elapsed()));
        } else {
            socket->ping();
        }
    });
    QObject::connect(socket, &QWebSocket::pong, socket, [heard](quint64, const QByteArray &) { heard->restart(); });
    QObject::connect(socket, &QWebSocket::connected, socket, [heard, pings] {
        heard->restart();
        pings->start();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [heard](const QString &) { heard->restart(); });

    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
        // Frames of a channel that was closed or replaced belong to no interview.
        if (socket != m_channel || m_disposed)
            return;
        // Queued, so listeners run outside the socket's own signal. The flag is asked again
        // because dispose() may come between the frame and its delivery.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (!m_disposed)
                    emit messages(text);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [](const QByteArray &) { console(QStringLiteral("Dropped a WebSocket frame that is not text")); });
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket != m_channel)
            return;
        // Frames go out in the order sendMessage() took them; the queue is emptied first, so none
        // is sent twice.
        for (const QString &text : std::exchange(m_pending, {}))
            socket->sendTextMessage(text);
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         console(QStringLiteral("WebSocket Error: %1").arg(socket->errorString()));
                         // The flag belongs to the current channel only: a late event of an old one
                         // must not mark a newer connection as closed.
                         if (socket == m_channel) {
                             m_pending.clear();
                             isConnected = false;
                         }
                     });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        console(QStringLiteral("WebSocket Connection Closed"));
        if (socket == m_channel) {
            m_pending.clear();
            isConnected = false;
        }
    });
}

void WebSocketService::release(QWebSocket *socket)
{
    if (!socket)
        return;
    // An unconnected socket would send no disconnected signal to trigger the deletion.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kCloseGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close();
}

void WebSocketService::sendMessage(const json &message)
{
    if (!isConnected() || !m_channel) {
        console(QStringLiteral("WebSocket is not connected"));
        return;
    }
    const QString text = jsonText(message);
    console(QStringLiteral("send message: %1").arg(text));
    // The flag turns true before the handshake; frames wait for it to finish.
    if (m_channel->state() == QAbstractSocket::ConnectedState)
        m_channel->sendTextMessage(text);
    else
        m_pending.append(text);
}

void WebSocketService::disconnect()
{
    // m_channel is cleared before the close, so the old socket's late events no longer match it
    // and cannot lower the flag of a newer connection.
    if (QWebSocket *socket = std::exchange(m_channel, nullptr)) {
        m_pending.clear();
        release(socket);
    }
    isConnected = false;
}

void WebSocketService::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Queued behind the deliveries already waiting, which then drop their text, so no message
    // follows messagesClosed. The channel itself is not closed here.
    QMetaObject::invokeMethod(
        this, [this] { emit messagesClosed(); }, Qt::QueuedConnection);
}
