#pragma once
// Routing of every HTTP request on the REST port: records it, applies scripted
// faults, checks the login token where one is needed and turns handler failures
// into error envelopes, so a malformed request never takes the server down.
#include "dev_server.h"
#include "http_front.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <functional>

namespace devserver {

class Backend;

enum class Access { Public, Student };

struct Call
{
    const HttpRequest &request;
    int student = -1; // the logged-in student for Access::Student routes
    QString rest;     // the remainder of the path for prefix routes
};

using Route = std::function<HttpReply(Call &)>;

class RestService : public QObject
{
    Q_OBJECT
public:
    explicit RestService(Backend &backend, QObject *parent = nullptr);

    void add(const QString &method, const QString &path, Access access, Route route);
    // Matches every path that begins with `prefix`.
    void addPrefix(const QString &method, const QString &prefix, Access access, Route route);
    // An extra wait before the route answers (for slow endpoints), read at each request.
    void setDelay(const QString &path, std::function<int()> delayMs);

    void handle(HttpRequest request, Respond respond);

    void injectFault(const QString &path, Fault fault);
    void clearFaults();
    QList<RecordedRequest> requests(const QString &path) const;
    void clearRequests();

    void setLogRequests(bool on) { m_log = on; }

private:
    struct Entry
    {
        QString method;
        Access access = Access::Public;
        Route route;
    };
    std::optional<Fault> takeFault(const QString &path);
    HttpReply answer(const HttpRequest &request);
    HttpReply faultReply(const Fault &fault) const;

    Backend &m_backend;
    QHash<QString, QList<Entry>> m_exact;
    QList<QPair<QString, Entry>> m_prefixes;
    QHash<QString, std::function<int()>> m_delays;
    QList<QPair<QString, QList<Fault>>> m_faults; // in the order they were first scripted
    QList<RecordedRequest> m_requests;
    QElapsedTimer m_clock;
    bool m_log = false;
};

} // namespace devserver
