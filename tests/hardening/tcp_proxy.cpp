/*
 * Relays loopback connections to a target port: every accepted client gets its own upstream
 * socket, and readyRead handlers copy bytes both ways. The freeze flag and the downstream limit
 * are read per chunk, so changing them also affects pairs already open. The recorded pairs are
 * what the counting and the cutting walk through.
 */
#include "tcp_proxy.h"

TcpProxy::TcpProxy(quint16 targetPort) : m_target(targetPort)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &TcpProxy::accept);
}

void TcpProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setParent(this);
        auto *upstream = new QTcpSocket(this);
        // Bytes that arrive before the upstream is connected wait in its write buffer.
        upstream->connectToHost(QHostAddress::LocalHost, m_target);
        connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
            const QByteArray bytes = client->readAll();
            if (!m_frozen)
                upstream->write(bytes);
        });
        connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream, sent = qint64(0)]() mutable {
            QByteArray bytes = upstream->readAll();
            // With a limit of 10 and 8 bytes sent, a chunk of 5 is cut to 2; once the limit is
            // reached, further chunks are read but become empty. A negative limit leaves chunks
            // whole.
            if (m_downstreamLimit >= 0)
                bytes.truncate(int(qBound<qint64>(0, m_downstreamLimit - sent, bytes.size())));
            sent += bytes.size();
            if (!m_frozen)
                client->write(bytes);
        });
        connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        m_pairs.append(Pair{client, upstream});
    }
}

int TcpProxy::openConnections() const
{
    int n = 0;
    for (const Pair &p : m_pairs)
        n += (p.client && p.client->state() == QAbstractSocket::ConnectedState) ? 1 : 0;
    return n;
}

void TcpProxy::cut()
{
    for (const Pair &p : std::as_const(m_pairs)) {
        if (p.client)
            p.client->abort();
        if (p.upstream)
            p.upstream->abort();
    }
    m_pairs.clear();
}
