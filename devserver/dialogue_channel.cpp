/*
 * Runs the WebSocket side of a live interview: issues login codes, admits students who present a
 * valid one, and passes messages both ways. A new connection is either refused with an error
 * message and closed shortly after, or added to m_joined, which is the list every broadcast goes
 * through. Incoming text is parsed, recorded in m_received and, unless it is a heartbeat,
 * announced by studentMessage. The current status is kept so that later joiners receive it too.
 */
#include "dialogue_channel.h"

#include "backend.h"
#include "draws.h"
#include "envelope.h"

#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace devserver {

namespace {

// Sent both when a join is refused for an expired code and when expireCode() hits students who are
// already in.
const QString kExpiredCode = QStringLiteral("登录码已过期，请向老师重新获取");
// An unknown code (a typo, or one issued before this backend restarted) must not read
// as an expired one: the client ends the login on that text.
const QString kUnknownCode = QStringLiteral("登录码不存在，请核对后重新输入");
// The refusal is sent first; the connection closes a moment later.
constexpr int kCloseAfterRefusalMs = 50;

// Compact output on a single line. Invalid UTF-8 is replaced instead of making dump() throw.
QString textOf(const json &message)
{
    return QString::fromStdString(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

} // namespace

DialogueChannel::DialogueChannel(QObject *parent)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("tessary-dialogue"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &DialogueChannel::onConnection);
}

DialogueChannel::~DialogueChannel()
{
    for (const Joined &j : std::as_const(m_joined)) {
        if (j.socket)
            j.socket->abort();
    }
    m_server->close();
}

quint16 DialogueChannel::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port) ? m_server->serverPort() : 0;
}

quint16 DialogueChannel::port() const
{
    return m_server->serverPort();
}

// Draws a number from 0 to 999999 and pads it to six digits, so 42 becomes "000042". The draw is
// repeated while it matches a code that is still valid; the number of an expired code may come up
// again.
QString DialogueChannel::issueCode()
{
    QString code;
    do {
        code = QStringLiteral("%1").arg(draws().bounded(1000000), 6, 10, QLatin1Char('0'));
    } while (validCode(code));
    m_codes.append({code, nowMs() + m_codeLifetimeMs, false});
    return code;
}

// Marks the code so that new joins fail, then tells the students who joined with it. Their
// connections are not closed here.
void DialogueChannel::expireCode(const QString &code)
{
    for (Code &c : m_codes) {
        if (c.code == code)
            c.expired = true;
    }
    const json error = {{"type", "error"}, {"message", kExpiredCode.toStdString()}};
    for (const Joined &j : std::as_const(m_joined)) {
        if (j.socket && j.code == code)
            j.socket->sendTextMessage(textOf(error));
    }
}

// A code counts while it is neither marked expired nor past its time; at exactly expiresAtMs it is
// already invalid. Entries that have run out are skipped, so a reissued number is still found. The
// pointer leads into m_codes and must not be kept across a change to that list.
const DialogueChannel::Code *DialogueChannel::validCode(const QString &code) const
{
    for (const Code &c : m_codes) {
        if (c.code == code && !c.expired && c.expiresAtMs > nowMs())
            return &c;
    }
    return nullptr;
}

void DialogueChannel::broadcast(const json &message)
{
    broadcastText(textOf(message));
}

void DialogueChannel::broadcastText(const QString &text)
{
    for (const Joined &j : std::as_const(m_joined)) {
        if (j.socket)
            j.socket->sendTextMessage(text);
    }
}

void DialogueChannel::setStatus(int status)
{
    // Stored before sending, because onConnection() gives this value to each student who joins
    // later.
    m_status = status;
    broadcast(json{{"type", "status"}, {"status", status}});
}

void DialogueChannel::timer(const QString &command)
{
    broadcast(json{{"type", "timer"}, {"message", command.toStdString()}});
}

void DialogueChannel::offerUnits(const json &units)
{
    broadcast(json{{"type", "select_start"}, {"units", units}});
}

void DialogueChannel::sendQuestions(const json &questions)
{
    // Kept for lastQuestions(); a student who joins later is not sent them automatically.
    m_lastQuestions = questions;
    broadcast(json{{"type", "question"}, {"questions", questions}});
}

void DialogueChannel::animate(int index)
{
    // The index travels as decimal text.
    broadcast(json{{"type", "animate"}, {"message", std::to_string(index)}});
}

void DialogueChannel::sendError(const QString &text)
{
    broadcast(json{{"type", "error"}, {"message", text.toStdString()}});
}

// Returns a copy without the entries whose socket object has been deleted.
QList<DialogueChannel::Joined> DialogueChannel::joined() const
{
    QList<Joined> out;
    for (const Joined &j : m_joined) {
        if (j.socket)
            out.append(j);
    }
    return out;
}

QList<json> DialogueChannel::received(bool includeHeartbeats) const
{
    QList<json> out;
    for (const auto &[message, heartbeat] : m_received) {
        if (includeHeartbeats || !heartbeat)
            out.append(message);
    }
    return out;
}

// The socket never enters m_joined and its messages are not connected, so a refused client gets no
// broadcasts and cannot be heard. The socket is also the timer's context: if it is destroyed
// first, the callback does not run.
void DialogueChannel::refuse(QWebSocket *socket, const QString &message)
{
    socket->sendTextMessage(textOf(json{{"type", "error"}, {"message", message.toStdString()}}));
    QTimer::singleShot(kCloseAfterRefusalMs, socket, [socket] {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        socket->deleteLater();
    });
}

void DialogueChannel::onConnection()
{
    // Several connections may be waiting, so the queue is emptied until it returns null.
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Qt's default would take a 2 GiB message; a larger one than this closes the
        // connection with close code 1009.
        socket->setMaxAllowedIncomingMessageSize(quint64(kMaxBodyBytes));
        // The same limit as for the message, so a message may use its full allowance in one frame.
        socket->setMaxAllowedIncomingFrameSize(quint64(kMaxBodyBytes));
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const QString classId = query.queryItemValue(QStringLiteral("class_id"), QUrl::FullyDecoded);
        // The class id must parse as an integer, which an absent or empty one does not, but it is
        // kept and passed on as text.
        bool classOk = false;
        classId.toLongLong(&classOk);
        // The checks run in this order and the first that fails picks the message: path, client
        // type, code, class id.
        if (url.path() != QLatin1String("/ws/dialogue")) {
            refuse(socket, QStringLiteral("连接地址无效"));
        } else if (query.queryItemValue(QStringLiteral("type")) != QLatin1String("student")) {
            refuse(socket, QStringLiteral("仅支持学生端连接"));
        } else if (!validCode(code)) {
            // validCode() has already failed, so a code found here has expired, by its time or by
            // expireCode().
            const bool known =
                std::any_of(m_codes.cbegin(), m_codes.cend(), [&](const Code &c) { return c.code == code; });
            refuse(socket, known ? kExpiredCode : kUnknownCode);
        } else if (!classOk) {
            refuse(socket, QStringLiteral("班级编号无效"));
        } else {
            // The counter only grows, so a number is not reused after a student leaves. The third
            // join, with class 7, is named "学生3（7班）".
            const QString name = QStringLiteral("学生%1（%2班）").arg(++m_joinCount).arg(classId);
            m_joined.append({socket, code, classId, name, nowMs()});
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [this, socket](const QString &text) { onText(socket, text); });
            // Connected only for admitted sockets, so a refused one never causes studentLeft. The
            // entry is removed before the signal, so joined() no longer lists the student when the
            // slots run. deleteLater() is needed because the socket is still emitting its own
            // signal.
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                m_joined.removeIf([socket](const Joined &j) { return j.socket == socket || !j.socket; });
                socket->deleteLater();
                emit studentLeft();
            });
            // The student gets the confirmation first, then the current status, and only then do
            // listeners learn of the join.
            socket->sendTextMessage(textOf(json{{"type", "confirm"}, {"student", name.toStdString()}}));
            socket->sendTextMessage(textOf(json{{"type", "status"}, {"status", m_status}}));
            emit studentJoined(code, classId);
        }
    }
}

// Input over the limits is answered with an error, while malformed JSON or a value that is not an
// object is dropped silently. Neither is recorded.
void DialogueChannel::onText(QWebSocket *socket, const QString &text)
{
    QString refused;
    const std::optional<json> parsed = readJson(text.toUtf8(), &refused);
    if (!refused.isEmpty()) {
        // Refused like any bad input, with the protocol's error message; the
        // connection stays open.
        socket->sendTextMessage(
            textOf(json{{"type", "error"}, {"message", toStd(QStringLiteral("消息%1").arg(refused))}}));
        return;
    }
    if (!parsed || !parsed->is_object())
        return; // not a message of this protocol
    const json &message = *parsed;
    const auto type = message.find("type");
    // The type is checked to be a string first, since get<std::string>() throws on other JSON
    // types.
    const bool heartbeat = type != message.end() && type->is_string() && type->get<std::string>() == "status";
    // Heartbeats are recorded as well, with their flag, so that received() can filter them.
    m_received.append({message, heartbeat});
    // A heartbeat is answered with nothing: the student's status needs no echo.
    if (heartbeat) {
        ++m_heartbeats;
        return;
    }
    emit studentMessage(message);
}

} // namespace devserver
