#pragma once
// The student's end of the dialogue channel: one WebSocket to the backend's
// dialogue endpoint, shared by the whole run. Received text frames become events
// of the `messages` signal, delivered on a later turn of the event loop; it knows
// nothing of the message contents.
#include "json.h"
#include "toolkit/observable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class QWebSocket;

class WebSocketService : public QObject
{
    Q_OBJECT
public:
    static WebSocketService &instance();

    // Drops the shared instance so the next use makes a fresh one. `dispose` is
    // final for a run; tests that run several interviews in one process use this.
    static void resetInstance();

    // True from the moment a connection is opened (before the handshake) until it
    // fails, ends or is closed.
    Observable<bool> isConnected{false};

    // "{wsUrl}:{wsPort}/ws/dialogue?type=student&code={code}&class_id={classId}",
    // the query values percent-encoded so that no input changes the address's shape.
    static QString endpointAddress(const QString &wsUrl, const QString &wsPort, const QString &code,
                                   const QString &classId);

    // Opens the channel for a login code and a class (the settings held now are
    // used). Never fails: a failure shows as a console line and a false flag.
    QCoro::Task<> connect(QString code, QString classId);
    // Sends one JSON object as a text frame, or drops it when not connected.
    void sendMessage(const json &message);
    // Closes the channel, if any; clears the flag.
    void disconnect();
    // Ends the `messages` stream for good.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // The server has completed the connection (the flag turns true before that).
    bool isOpen() const;

    // The open connection; null before the first connect and after `disconnect`.
    QWebSocket *channel() const;

signals:
    // One event per received text frame, in arrival order, on a later turn.
    void messages(const QString &text);
    // The stream has ended (after `dispose`), on a later turn.
    void messagesClosed();

private:
    WebSocketService() = default;
    ~WebSocketService() override;
    void attach(QWebSocket *socket);
    void release(QWebSocket *socket);
    // Ends a connection that broke without telling: the error line, the flag, then abort.
    void fail(QWebSocket *socket, const QString &reason);

    QPointer<QWebSocket> m_channel;
    QStringList m_pending; // frames sent before the handshake finished
    bool m_disposed = false;
};
