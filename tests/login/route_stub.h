#pragma once
// A loopback HTTP server for the login tests that answers by path: each path has a
// handler (or a fixed reply); unknown paths answer 404. A reply may hold back the
// rest of its body after a number of bytes, like a download that stalls midway.
#include "../support/stub_http_server.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <functional>

struct RouteReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    qint64 holdAfter = -1;      // send only this many body bytes, then stall (-1: all)
    bool announceLength = true; // false: no Content-Length, the body runs until the connection closes
};

class RouteStub : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<RouteReply(const StubRequest &)>;

    RouteStub();
    QString origin() const;
    void on(const QByteArray &path, Handler handler) { m_handlers[path] = std::move(handler); }
    void onReply(const QByteArray &path, RouteReply reply)
    {
        on(path, [reply](const StubRequest &) { return reply; });
    }
    // A success envelope around `data` (JSON text).
    void onData(const QByteArray &path, const QByteArray &data);
    // Requests received, for one path (without query) or all.
    QList<StubRequest> requests(const QByteArray &path = {}) const;
    int count(const QByteArray &path) const { return int(requests(path).size()); }

    static QByteArray pathOf(const QByteArray &target);

private:
    void onConnection();
    QTcpServer m_server;
    QMap<QByteArray, Handler> m_handlers;
    QList<StubRequest> m_requests;
};
