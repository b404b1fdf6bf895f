#pragma once
// The one scripted HTTP/1.1 server on loopback for unit tests of the HTTP layer and
// the screens above it: each request is recorded and answered by the handler of its
// path, when one is set, or else with the next scripted reply (or the fallback). A
// reply may hold back the rest of its body after a number of bytes, like a download
// that stalls midway. Feature and integration tests use the development backend.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <functional>
#include <optional>

struct StubRequest
{
    QByteArray method;
    QByteArray target;                    // path and query as sent
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    qint64 atMs = 0; // when it arrived, ms since the server started
};

// Takes the first whole request off the front of `buffer`; nothing until all of its
// head and body have arrived.
std::optional<StubRequest> takeStubRequest(QByteArray &buffer);
// A reply's status line and headers, for a body of `length` bytes.
QByteArray stubReplyHead(int status, const QByteArray &contentType, qint64 length);

struct StubReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    qint64 holdAfter = -1;      // send only this many body bytes, then stall (-1: all)
    bool announceLength = true; // false: no Content-Length, the body runs until the connection closes
};

class StubHttpServer : public QObject
{
    Q_OBJECT
public:
    StubHttpServer();
    QString origin() const;
    void enqueue(StubReply reply) { m_script << reply; }
    void enqueueJson(const QByteArray &body, int status = 200) { m_script << StubReply{status, body}; }
    void setFallback(StubReply reply) { m_fallback = reply; }
    const QList<StubRequest> &requests() const { return m_requests; }

    // Answers every request for `path` (without query) through `handler`.
    using Handler = std::function<StubReply(const StubRequest &)>;
    void on(const QByteArray &path, Handler handler) { m_handlers[path] = std::move(handler); }
    void onReply(const QByteArray &path, StubReply reply)
    {
        on(path, [reply](const StubRequest &) { return reply; });
    }
    // A success envelope around `data` (JSON text).
    void onData(const QByteArray &path, const QByteArray &data);
    // Requests received for one path (without query).
    QList<StubRequest> requests(const QByteArray &path) const;
    int count(const QByteArray &path) const { return int(requests(path).size()); }
    static QByteArray pathOf(const QByteArray &target);

private:
    void onConnection();
    StubReply replyTo(const StubRequest &request);
    QTcpServer m_server;
    QMap<QByteArray, Handler> m_handlers;
    QList<StubReply> m_script;
    StubReply m_fallback{200, R"({"code":0,"data":null,"msg":"ok"})"};
    QList<StubRequest> m_requests;
    QElapsedTimer m_clock;
};
