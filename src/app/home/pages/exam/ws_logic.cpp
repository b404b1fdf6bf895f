/*
 * Runs the student's end of an interview over the shared WebSocketService. connectStudent reads
 * the stored login, opens the channel, subscribes to its messages and starts the heartbeat;
 * received text then passes through handleIncomingText and handleIncomingMessage to a handler
 * chosen by its type. The handlers update the status text, the offered units, the countdown or the
 * ExamLogic. The join, the heartbeat, the leave and the server's reports share statusText, and
 * m_join numbers the joins so that a waiting one can tell it has been replaced.
 */
#include "ws_logic.h"

#include "common/app_data.h"
#include "common/bounded_input.h"
#include "common/config_util.h"
#include "common/student_session.h"
#include "common/websocket_service.h"
#include "countdown_logic.h"
#include "exam_logic.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/hint.h"
#include "toolkit/routes.h"
#include "toolkit/timings.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

const QString kExpiredCodeMark = QStringLiteral("登录码已过期");
const QString kExpiredLogin = QStringLiteral("登录已失效，需重新登录");
const QString kUnknownTitle = QStringLiteral("未知标题");

// How a member is named in a console line: text unquoted, absent as "null".
QString display(const json *value)
{
    return value ? jsonDisplay(*value) : QStringLiteral("null");
}

// The member must be an array of JSON objects.
const json &objectArray(const json &message, const char *key)
{
    const json *value = jsonMember(message, key);
    if (!value || !value->is_array())
        throw AppError(QStringLiteral("member \"%1\" is not an array").arg(QLatin1String(key)));
    // Every element is checked before the array is returned, so a bad message changes nothing in
    // the callers. The returned reference points into the message and is valid only as long as the
    // message is.
    for (const json &element : *value) {
        if (!element.is_object())
            throw AppError(QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key)));
    }
    return *value;
}

} // namespace

bool WSLogic::offersConnect(const QString &status)
{
    return status == kNotConnected || status == kFailed || status == kDisconnected || status == kConnecting;
}

bool WSLogic::offersConnectNow() const
{
    // While a join is in progress the screen offers the way out, although kConnecting is among the
    // statuses of offersConnect.
    if (connecting() && statusText() == kConnecting)
        return false;
    // An open channel whose status reads kNotConnected gives false here; a closed one with kFailed
    // passes on and gives true.
    if (service->isConnected() && statusText() != kConnecting)
        return false;
    return offersConnect(statusText());
}

WSLogic::WSLogic() : service(&WebSocketService::instance()), examLogic(Registry::instance().put<ExamLogic>()) { }

void WSLogic::onInit()
{
    // Null until this point, which is why startForNewStudent and handleTimer test it before use.
    countdownLogic = &Countdown::create();
    // A refused or broken channel says so at once; waiting for the next heartbeat
    // left "正在连接..." on screen for up to its whole period.
    onChange(service->isConnected, this, [this] {
        // A running heartbeat marks a join that got as far as its subscription. A close without
        // one belongs to a leave or an unfinished join, and those set their own status.
        if (!service->isConnected() && isHeartbeatRunning())
            channelLost();
    });
    // A student who logs out leaves the interview; the next student starts clean.
    QObject::connect(&StudentSession::instance(), &StudentSession::leaving, this, [this] { disconnect(); });
    QObject::connect(&StudentSession::instance(), &StudentSession::studentChanged, this,
                     [this] { startForNewStudent(); });
}

void WSLogic::startForNewStudent()
{
    // Comes first because it may leave kDisconnected behind; the lines below replace that with the
    // status of a student who has not joined yet.
    disconnect();
    stopHeartbeat();
    connecting = false;
    statusText = kNotConnected;
    code = QString();
    units.clear();
    if (countdownLogic)
        countdownLogic->reset();
    if (examLogic)
        examLogic->clearForNewStudent();
}

void WSLogic::onClose()
{
    stopHeartbeat();
    // The service is shared and stays after this controller closes, so the subscription is ended
    // here to keep its texts from reaching handleIncomingText.
    QObject::disconnect(m_subscription);
}

// The login code is taken by value because the coroutine goes on after its caller has returned,
// when a reference could point to a string that is gone.
QCoro::Task<> WSLogic::connectStudent(QString loginCode)
{
    // An empty code returns before the join number, the status or a running channel is touched.
    if (loginCode.isEmpty()) {
        toHint(QStringLiteral("请输入登录码"));
        co_return;
    }
    QPointer<WSLogic> self(this);
    // Each join takes the next number. If this one is 1 and the student leaves while it waits,
    // disconnect raises m_join to 2, and the comparison after the wait ends this join.
    const quint64 join = ++m_join;
    try {
        connecting = true;
        statusText = kConnecting;
        const LoginData record = co_await LoginData::read();
        // The controller may be destroyed during a wait, so self is tested before m_join, a
        // member, is read. The same pair of tests follows each later wait that succeeds.
        if (!self || join != m_join)
            co_return;
        co_await ConfigUtil::ensureDialogue();
        if (!self || join != m_join)
            co_return;
        const QString classId = QString::number(record.classId);
        // Drops the subscription of an earlier join; with two of them each message would be
        // handled twice.
        QObject::disconnect(m_subscription);
        // A failure to connect is caught here with its own text; a failure of the steps around it
        // goes to the outer handler. Both end in joinFailed.
        try {
            co_await service->connect(loginCode, classId);
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            console(QStringLiteral("WebSocket 连接错误: %1").arg(errorText(e)));
            showErrorDialog(QStringLiteral("WebSocket 连接失败，请重试。"));
            joinFailed();
            co_return;
        }
        if (!self || join != m_join)
            co_return;
        m_subscription = QObject::connect(service, &WebSocketService::messages, this,
                                          [this](const QString &text) { handleIncomingText(text); });
        // A successful join leaves connecting true and the status at kConnecting. The server's
        // status message replaces the text, while connecting is cleared only when the channel is
        // lost, fails or is left.
        startHeartbeat();
        if (!service->isConnected())
            channelLost(); // the address could not even be opened
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        console(QStringLiteral("连接 WebSocket 发生错误: %1").arg(errorText(e)));
        showErrorDialog(QStringLiteral("连接 WebSocket 失败，请重试。"));
        joinFailed();
    }
}

void WSLogic::joinFailed()
{
    connecting = false;
    statusText = kDisconnected;
    stopHeartbeat();
}

void WSLogic::disconnect()
{
    try {
        // Stopped before the channel is closed, because the watcher set in onInit takes a close
        // under a running heartbeat for a lost channel.
        stopHeartbeat();
        if (connecting() && !service->isConnected()) {
            // Left before the channel was even opened: that join goes no further.
            ++m_join;
            connecting = false;
            statusText = kDisconnected;
            console(QStringLiteral("Disconnected from WebSocket."));
            return;
        }
        // With nothing to leave, the status stays as it is, so an earlier kFailed remains
        // readable.
        if (!service->isConnected())
            return;
        service->disconnect();
        connecting = false;
        statusText = kDisconnected;
        console(QStringLiteral("Disconnected from WebSocket."));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error while disconnecting: %1").arg(errorText(e)));
        showErrorDialog(QStringLiteral("断开连接时发生错误，请稍后重试。"));
    }
}

void WSLogic::startHeartbeat()
{
    // Ends any earlier timer first, so there is one heartbeat at most however often this is
    // called.
    stopHeartbeat();
    m_heartbeatTimer = new QTimer(this);
    m_heartbeatTimer->setInterval(timings().interview.heartbeatMs);
    QObject::connect(m_heartbeatTimer, &QTimer::timeout, this, &WSLogic::heartbeatTick);
    m_heartbeatTimer->start();
}

void WSLogic::stopHeartbeat()
{
    if (m_heartbeatTimer) {
        m_heartbeatTimer->stop();
        // deleteLater lets the timer finish a signal it may be delivering. The pointer is cleared
        // at once because isHeartbeatRunning tests only that.
        m_heartbeatTimer->deleteLater();
        m_heartbeatTimer = nullptr;
    }
}

void WSLogic::heartbeatTick()
{
    // A channel still being completed gets no heartbeat (it would only wait in a
    // queue); the connection's own limit ends it if it never opens.
    if (service->isConnected() && !service->isOpen())
        return;
    if (service->isConnected()) {
        service->sendMessage(json{{"type", "status"}, {"user_type", "student"}});
        console(QStringLiteral("Heartbeat sent to server"));
        return;
    }
    // The timer keeps running: the student may still leave or join again.
    channelLost();
}

void WSLogic::channelLost()
{
    // A status of kDisconnected is kept, so a leave is not turned into a failure; kMatched, for
    // example, becomes kFailed.
    if (statusText() != kDisconnected)
        statusText = kFailed;
    connecting = false;
}

void WSLogic::sendStudentSelect(qint64 id)
{
    // The chosen id travels as text: 42 is sent as "42" in "message". The code is the one held at
    // the moment of sending.
    service->sendMessage(json{{"type", "select_done"},
                              {"code", sstr(code())},
                              {"user_type", "student"},
                              {"status", 3},
                              {"message", std::to_string(id)}});
}

void WSLogic::showErrorDialog(const QString &text)
{
    // One dialog for the controller's lifetime; later failures show only in the status and on the
    // console.
    if (errorDialogShown)
        return;
    errorDialogShown = true;
    if (showAlert)
        showAlert(QStringLiteral("错误"), text);
}

void WSLogic::handleIncomingText(const QString &text)
{
    // Called from a signal, and exceptions must not pass through Qt's signal delivery, so
    // everything thrown below ends here as a console line.
    try {
        QString refused;
        const std::optional<json> decoded = readJson(text.toUtf8(), &refused);
        if (!decoded)
            throw AppError(QStringLiteral("the message is not JSON (%1): %2").arg(refused, text.left(200)));
        if (!decoded->is_object())
            throw AppError(QStringLiteral("the message is not a JSON object: %1").arg(text.left(200)));
        handleIncomingMessage(*decoded);
    } catch (const std::exception &e) {
        console(QStringLiteral("Failed to handle message: %1").arg(errorText(e)));
    }
}

void WSLogic::handleIncomingMessage(const json &message)
{
    console(QStringLiteral("Received message: %1").arg(jsonText(message)));
    const json *type = jsonMember(message, "type");
    // A type that is missing or not text becomes an empty string and falls through to the unknown
    // branch.
    const std::string kind = type && type->is_string() ? type->get<std::string>() : std::string();
    if (kind == "confirm") {
        toHint(
            QStringLiteral("Student: %1 has confirmed the connection.").arg(display(jsonMember(message, "student"))));
    } else if (kind == "timer") {
        handleTimer(message);
    } else if (kind == "status") {
        handleStatus(message);
    } else if (kind == "error") {
        handleError(message);
    } else if (kind == "select_start") {
        handleSelectStart(message);
    } else if (kind == "question") {
        handleQuestion(message);
    } else if (kind == "animate") {
        handleAnimate(message);
    } else {
        console(QStringLiteral("Unknown message type: %1").arg(display(type)));
    }
}

void WSLogic::handleTimer(const json &message)
{
    const json *command = jsonMember(message, "message");
    // A missing or non-text command is ignored without an error, and so is a word that matches
    // none of the four below.
    if (!command || !command->is_string() || !countdownLogic)
        return;
    const std::string value = command->get<std::string>();
    if (value == "start")
        countdownLogic->startTimer();
    else if (value == "pause")
        countdownLogic->pause();
    else if (value == "stop")
        countdownLogic->stop();
    else if (value == "reset")
        countdownLogic->reset();
}

void WSLogic::handleStatus(const json &message)
{
    console(QStringLiteral("receive message: %1").arg(jsonText(message)));
    const json *status = jsonMember(message, "status");
    int value = -1; // anything but 0..3
    // The range is tested at full 64-bit width before the cast, since 4294967299 would otherwise
    // shrink to 3. Values such as 2.5 or "2" match neither branch, stay at -1 and end as
    // kAbnormal.
    if (status && status->is_number_unsigned())
        value = status->get<std::uint64_t>() <= 3 ? int(status->get<std::uint64_t>()) : -1;
    else if (status && status->is_number_integer())
        value = status->get<std::int64_t>() >= 0 && status->get<std::int64_t>() <= 3 ? int(status->get<std::int64_t>())
                                                                                     : -1;
    switch (value) {
    case 0:
        statusText = kNotConnected;
        break;
    case 1:
        statusText = kTeacherConnected;
        break;
    case 2:
        statusText = kTeacherLeft;
        break;
    case 3:
        statusText = kMatched;
        break;
    default:
        statusText = kAbnormal;
    }
}

void WSLogic::handleError(const json &message)
{
    const std::optional<QString> text = jsonOptString(message, "message");
    if (!text)
        throw AppError(QStringLiteral("an \"error\" message without a text \"message\""));
    // The mark may stand anywhere in the text. The server's own words are shown in both cases,
    // after the hint of expiredLogin when the code has expired.
    if (text->contains(kExpiredCodeMark))
        expiredLogin();
    toHint(*text);
}

void WSLogic::expiredLogin()
{
    // The login screen comes next: no heartbeats from behind it.
    disconnect();
    toHint(kExpiredLogin);
    LoginData::clear();
    // The delayed step captures nothing from this controller, so it does not depend on the
    // controller still being there when the time is up.
    runLater(timings().http.expiredLoginMs, [] { routes::pushNamed(QStringLiteral("LoginPage"), true); });
}

void WSLogic::handleSelectStart(const json &message)
{
    const json &offered = objectArray(message, "units");
    console(QStringLiteral("Received units: %1").arg(jsonText(offered)));
    // Copies the elements out of the message, which does not outlive this call, and replaces the
    // whole earlier offer. An empty array leaves nothing on offer.
    units.assign(QList<json>(offered.begin(), offered.end()));
}

void WSLogic::handleQuestion(const json &message)
{
    const json &elements = objectArray(message, "questions");
    // An element without a title still gets an entry, named kUnknownTitle, so positions in the
    // list match those in the server's array.
    QList<Question> list;
    for (const json &element : elements)
        list.append({jsonOptString(element, "title").value_or(kUnknownTitle)});
    console(QStringLiteral("question: %1 seconds remaining.").arg(jsonText(elements)));
    if (examLogic)
        examLogic->updateQuestions(std::move(list));
}

void WSLogic::handleAnimate(const json &message)
{
    const json *value = jsonMember(message, "message");
    // An absent or null index is a quiet no-op, unlike a malformed one, which throws below.
    if (!value || value->is_null()) {
        console(QStringLiteral("Index is null, cannot animate."));
        return;
    }
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    // Only text is accepted: an unquoted number 5 leaves this empty and is refused.
    const QString text = value->is_string() ? qstr(value->get<std::string>()).trimmed() : QString();
    bool ok = false;
    // " 12 " and "+5" are accepted, "5.0" and "0x5" fail the pattern, and "99999999999" fits the
    // pattern but not an int, so toInt leaves ok false.
    const int index = decimal.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        throw AppError(QStringLiteral("the \"animate\" index is not a decimal integer: %1").arg(jsonText(*value)));
    console(QStringLiteral("Received animate message: %1").arg(index));
    if (examLogic)
        examLogic->animateToItem(index);
}
