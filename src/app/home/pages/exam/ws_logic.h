#pragma once
// The controller of a live interview on the student's side: joins the dialogue
// channel with the teacher's login code, keeps it alive with a heartbeat, turns
// the connection's progress and the server's reports into one status text, and
// carries out the teacher's messages (countdown, question sets for a random pick,
// the question list and the question under discussion, an expired code).
#include "common/json.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

class Countdown;
class ExamLogic;
class QTimer;
class WebSocketService;

class WSLogic : public Controller
{
    Q_OBJECT
public:
    // Status texts.
    static inline const QString kNotConnected = QStringLiteral("未连接");
    static inline const QString kConnecting = QStringLiteral("正在连接...");
    static inline const QString kFailed = QStringLiteral("连接失败");
    static inline const QString kDisconnected = QStringLiteral("连接断开");
    static inline const QString kTeacherConnected = QStringLiteral("教师端已连接");
    static inline const QString kTeacherLeft = QStringLiteral("教师端断开");
    static inline const QString kMatched = QStringLiteral("匹配成功");
    static inline const QString kAbnormal = QStringLiteral("状态异常，请联系技术人员");
    // The statuses under which the screen offers the connect control.
    static bool offersConnect(const QString &status);
    // What the screen offers now: the connect control for those statuses, except that
    // a joined channel always offers the way out (a teacher status 0 reads "未连接"
    // while the channel stays open), and so does a join in progress: a server that
    // takes the connection and never answers must not hold the student.
    bool offersConnectNow() const;

    WSLogic();

    Observable<QString> statusText{kNotConnected};
    WebSocketService *service;
    QPointer<ExamLogic> examLogic;
    // True from the start of a join until it fails, the heartbeat finds the channel
    // closed, or the student leaves; the connect control is disabled meanwhile.
    Observable<bool> connecting{false};
    // The login code as typed, updated at every keystroke.
    Observable<QString> code{QString()};
    // Set when the first error dialog is shown; never cleared.
    bool errorDialogShown = false;
    // Opens the alert (title, text) over the current screen; set by the app at
    // start-up (a controller builds no widgets).
    static inline std::function<void(const QString &title, const QString &text)> showAlert;
    // The question sets on offer for a random pick.
    ObservableList<json> units;
    Countdown *countdownLogic = nullptr;

    void onInit() override;
    void onClose() override;

    QCoro::Task<> connectStudent(QString loginCode);
    void disconnect();
    // One received text: decoded and handled; a text that is not a JSON object, or
    // a message with a member of the wrong kind, is dropped with a console line.
    void handleIncomingText(const QString &text);
    // Carries out one decoded message; throws AppError for a member of the wrong kind.
    void handleIncomingMessage(const json &message);
    void sendStudentSelect(qint64 id);
    void startHeartbeat();
    void stopHeartbeat();
    bool isHeartbeatRunning() const { return m_heartbeatTimer != nullptr; }
    void showErrorDialog(const QString &text);
    // Another student logged in: out of the channel, and nothing of the earlier
    // student's interview (status, code, offered sets, questions, countdown) kept.
    void startForNewStudent();

private:
    void heartbeatTick();
    // The channel is found closed while joined: the failure status, the control free.
    void channelLost();
    void joinFailed();
    void expiredLogin();
    void handleStatus(const json &message);
    void handleTimer(const json &message);
    void handleError(const json &message);
    void handleSelectStart(const json &message);
    void handleQuestion(const json &message);
    void handleAnimate(const json &message);

    QTimer *m_heartbeatTimer = nullptr;
    quint64 m_join = 0; // a join stops when the student leaves before it is done
    QMetaObject::Connection m_subscription;
};
