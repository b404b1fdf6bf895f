/*
 * Declares the channel that holds the login codes, the joined students and the record of what they
 * sent. Codes come first: issueCode() adds one, a connecting student is checked against the list,
 * and only then appears among the joined. The accessors for these lists return copies, so callers
 * can keep them while connections come and go.
 */
#pragma once
// The live-interview dialogue channel: a WebSocket server at "/ws/dialogue" that
// students join with a login code issued from the teacher console. Every message
// is one JSON object in one text frame.
#include "dev_server.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebSocket;
class QWebSocketServer;

namespace devserver {

inline constexpr qint64 kLoginCodeLifetimeMs = 10LL * 60 * 1000;
// The status a student gets on joining until setStatus() changes it.
inline constexpr int kTeacherConnected = 1;

class DialogueChannel : public QObject
{
    Q_OBJECT
public:
    explicit DialogueChannel(QObject *parent = nullptr);
    ~DialogueChannel() override;

    quint16 listen(quint16 port); // loopback; 0 on failure
    quint16 port() const;

    QString issueCode();
    void expireCode(const QString &code);
    // Codes already issued keep the expiry time computed when they were made.
    void setCodeLifetimeMs(qint64 ms) { m_codeLifetimeMs = ms; }

    void broadcast(const json &message);
    void broadcastText(const QString &text);
    // The teacher's messages.
    void setStatus(int status);
    int status() const { return m_status; }
    void timer(const QString &command);
    void offerUnits(const json &units);
    void sendQuestions(const json &questions);
    json lastQuestions() const { return m_lastQuestions; }
    void animate(int index);
    void sendError(const QString &text);

    // One admitted connection. The socket is a QPointer, which turns null when the socket is
    // deleted, so test it before use.
    struct Joined
    {
        QPointer<QWebSocket> socket;
        QString code;
        QString classId;
        QString name;
        qint64 joinedAtMs = 0;
    };
    QList<Joined> joined() const;
    // A code ends in either of two ways: its time runs out, or expireCode() sets the flag.
    struct Code
    {
        QString code;
        qint64 expiresAtMs = 0;
        bool expired = false;
    };
    QList<Code> codes() const { return m_codes; }
    QList<json> received(bool includeHeartbeats) const;
    int heartbeats() const { return m_heartbeats; }

signals:
    void studentMessage(const devserver::json &message);
    void studentJoined(const QString &code, const QString &classId);
    void studentLeft();

private:
    void onConnection();
    void onText(QWebSocket *socket, const QString &text);
    void refuse(QWebSocket *socket, const QString &message);
    const Code *validCode(const QString &code) const;

    // A child of this object, which therefore owns it.
    QWebSocketServer *m_server = nullptr;
    QList<Code> m_codes;
    QList<Joined> m_joined;
    QList<QPair<json, bool>> m_received; // message, is a heartbeat
    qint64 m_codeLifetimeMs = kLoginCodeLifetimeMs;
    int m_status = kTeacherConnected;
    json m_lastQuestions = json::array();
    // Counted separately from the entries in m_received.
    int m_heartbeats = 0;
    // Joins since construction; it numbers the students' names and does not go down when one
    // leaves.
    int m_joinCount = 0;
};

} // namespace devserver
