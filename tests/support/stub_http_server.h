#pragma once
// A scripted HTTP/1.1 server on loopback for unit tests of the HTTP client: each
// request is recorded and answered with the next scripted reply (or a default).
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

private:
    void onConnection();
    QTcpServer m_server;
    QList<StubReply> m_script;
    StubReply m_fallback{200, R"({"code":0,"data":null,"msg":"ok"})"};
    QList<StubRequest> m_requests;
    QElapsedTimer m_clock;
};
