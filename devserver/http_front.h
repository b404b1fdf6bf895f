#pragma once
// The HTTP transport of the backend: parses requests with QHttpServer and writes
// replies by hand on the connection, so replies can be delayed, cut short, sent
// without a length or not sent at all. The only place that includes QHttpServer.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace devserver {

struct HttpRequest
{
    QString method;                       // upper case: "GET", "POST", ...
    QString path;                         // decoded, without the query
    QList<QPair<QString, QString>> query; // decoded, in order
    QMap<QString, QString> headers;       // lower-case names
    QByteArray body;

    QString queryValue(const QString &name, const QString &fallback = {}) const;
    bool hasQuery(const QString &name) const;
};

struct HttpReply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool noContentLength = false;                // body until the connection closes
    std::optional<qint64> truncateAt;            // announce the whole length, send only this much
    std::optional<qint64> claimedLength;         // announce this length, send the body, close a moment later
    bool endless = false;                        // no length, and after the body spaces until the client leaves
    std::optional<qint64> stallAt;               // announce the whole length, send this much, then nothing more
    bool drop = false;                           // close the connection without a reply
    std::optional<qint64> trickleBytesPerSecond; // the body at this average pace, length announced
    int trickleEveryMs = 50;
};

using Respond = std::function<void(HttpReply)>;
using HttpHandler = std::function<void(HttpRequest, Respond)>;

class HttpFront : public QObject
{
    Q_OBJECT
public:
    explicit HttpFront(HttpHandler handler, QObject *parent = nullptr);
    ~HttpFront() override;

    // Loopback only; 0 picks a free port. Returns the bound port, 0 on failure.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    quint16 m_port = 0;
};

} // namespace devserver
