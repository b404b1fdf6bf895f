#pragma once
// A loopback TCP relay in front of a port, so a test can cut a live connection
// the way a network does: no closing handshake, both ends simply gone.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TcpProxy : public QObject
{
public:
    explicit TcpProxy(quint16 targetPort);
    quint16 port() const { return m_server.serverPort(); }
    // Connections relayed so far that are still open.
    int openConnections() const;
    // Aborts every relayed connection on both sides; new connections still pass.
    void cut();
    // Stops relaying in both directions but keeps every connection open, as a link
    // that dies without a word does; a new connection then hangs unanswered too.
    void freeze() { m_frozen = true; }
    // Passes at most `bytes` to each client, then holds the rest back with the
    // connection open: an answer that stops half-way.
    void limitDownstream(qint64 bytes) { m_downstreamLimit = bytes; }

private:
    struct Pair
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
    };
    void accept();

    quint16 m_target;
    QTcpServer m_server;
    QList<Pair> m_pairs;
    bool m_frozen = false;
    qint64 m_downstreamLimit = -1;
};
