/*
 * Joins the parts of the development backend behind one object and passes calls on to the part
 * that owns the state. An HTTP request goes from the listener to the REST service, where the route
 * groups are registered. The dialogue channel listens on its own port and reports students through
 * signals. Keys, tokens and captchas belong to the Backend, faults and recorded requests to the
 * REST service, login codes and messages to the channel. The addresses are usable once start() has
 * succeeded.
 */
#include "dev_server.h"

#include "backend.h"
#include "dialogue_channel.h"
#include "http_front.h"
#include "object_store.h"
#include "rest_service.h"
#include "routes.h"

namespace devserver {

// Member order matters: rest is built from backend, and http hands requests to rest, so each is
// declared after what it uses. Destruction runs the other way, so the listener goes before the
// service it calls.
struct DevServer::Impl
{
    explicit Impl(DevServer *owner)
        : rest(backend)
        , http([this](HttpRequest request, Respond respond) { rest.handle(std::move(request), std::move(respond)); })
        , channel(owner)
    {
        registerAccountRoutes(rest, backend);
        registerContentRoutes(rest, backend, store);
        registerSubjectRoutes(rest, backend);
        registerPsychologyRoutes(rest, backend);
        registerTeacherRoutes(rest, channel);
    }

    Backend backend;
    ObjectStore store;
    RestService rest;
    HttpFront http;
    DialogueChannel channel;
    bool started = false;
};

DevServer::DevServer(QObject *parent) : QObject(parent), d(std::make_unique<Impl>(this))
{
    // Signals are chained to signals, so listeners connect to DevServer and need not know the
    // channel.
    connect(&d->channel, &DialogueChannel::studentMessage, this, &DevServer::studentMessage);
    connect(&d->channel, &DialogueChannel::studentJoined, this, &DevServer::studentJoined);
    connect(&d->channel, &DialogueChannel::studentLeft, this, &DevServer::studentLeft);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
DevServer::~DevServer() = default;

bool DevServer::start(quint16 restPort, quint16 wsPort)
{
    if (d->started)
        return false;
    const quint16 rest = d->http.listen(restPort);
    // A port of 0 means that listening failed, so the channel is not tried without a REST port.
    const quint16 ws = rest ? d->channel.listen(wsPort) : 0;
    if (!rest || !ws)
        return false;
    // Built from the bound port, not from restPort, which may be 0 to ask for a free one.
    d->backend.origin = QStringLiteral("http://127.0.0.1:%1").arg(rest);
    d->backend.wsPort = ws;
    d->started = true;
    return true;
}

quint16 DevServer::restPort() const
{
    return d->http.port();
}

quint16 DevServer::wsPort() const
{
    return d->channel.port();
}

QString DevServer::origin() const
{
    return d->backend.origin;
}

QString DevServer::ossUrl() const
{
    return origin() + QStringLiteral("/oss/");
}

QString DevServer::wsUrl() const
{
    return QStringLiteral("ws://127.0.0.1");
}

QString DevServer::teacherUrl() const
{
    return origin() + QStringLiteral("/teacher");
}

void DevServer::injectFault(const QString &path, Fault fault)
{
    d->rest.injectFault(path, fault);
}

void DevServer::clearFaults()
{
    d->rest.clearFaults();
}

QList<RecordedRequest> DevServer::requests(const QString &path) const
{
    return d->rest.requests(path);
}

void DevServer::clearRequests()
{
    d->rest.clearRequests();
}

QList<SeededStudent> DevServer::students()
{
    QList<SeededStudent> out;
    // The values follow SeededStudent's field order. Four of them are strings, so a swapped pair
    // would still compile.
    for (const seed::Student &s : seed::students())
        out.append({s.password, s.userName, s.phone, s.email, s.classId});
    return out;
}

QString DevServer::captchaCode(const QString &captchaId) const
{
    // A const lookup, so reading the code does not use the captcha up.
    return d->backend.captchaCode(captchaId);
}

void DevServer::setPublishedVersion(const QString &version, const QString &installerUrl)
{
    d->backend.publishedVersion = version;
    // Replaced along with the version: a call without installerUrl drops an address set earlier.
    d->backend.installerUrl = installerUrl;
}

void DevServer::setTokenLifetimeMs(qint64 ms)
{
    d->backend.tokenLifetimeMs = ms;
}

void DevServer::expireTokens()
{
    d->backend.expireSessions();
}

QString DevServer::serverKey() const
{
    return d->backend.k2;
}

void DevServer::setServerKey(const QString &base64)
{
    d->backend.k2 = base64;
}

void DevServer::setAiDelayMs(int ms)
{
    d->backend.aiDelayMs = ms;
}

void DevServer::setLogRequests(bool on)
{
    d->rest.setLogRequests(on);
}

QString DevServer::longDocumentPath()
{
    return seed::kLongDocumentPath;
}

QString DevServer::largeDocumentPath()
{
    return seed::kLargeDocumentPath;
}

QString DevServer::benchScanPath(int mib)
{
    // Just builds the name: 50 gives bench/scan-50.pdf, to be appended to ossUrl().
    return QStringLiteral("bench/scan-%1.pdf").arg(mib);
}

QString DevServer::benchLecturePath(int pages)
{
    return QStringLiteral("bench/lecture-%1.pdf").arg(pages);
}

QString DevServer::benchSmallPagesPath(int pages)
{
    return QStringLiteral("bench/pages-%1.pdf").arg(pages);
}

void DevServer::listBenchDocuments(const QStringList &paths)
{
    // No server is passed, so the list is not tied to one DevServer.
    seed::listBenchDocuments(paths);
}

QString DevServer::issueLoginCode()
{
    return d->channel.issueCode();
}

void DevServer::setLoginCodeLifetimeMs(qint64 ms)
{
    d->channel.setCodeLifetimeMs(ms);
}

void DevServer::expireLoginCode(const QString &code)
{
    d->channel.expireCode(code);
}

void DevServer::sendToStudents(const json &message)
{
    d->channel.broadcast(message);
}

void DevServer::sendTextToStudents(const QString &text)
{
    d->channel.broadcastText(text);
}

void DevServer::setStatus(int status)
{
    d->channel.setStatus(status);
}

void DevServer::timer(const QString &command)
{
    d->channel.timer(command);
}

void DevServer::offerUnits(const json &units)
{
    d->channel.offerUnits(units);
}

void DevServer::sendQuestions(const json &questions)
{
    d->channel.sendQuestions(questions);
}

void DevServer::animate(int index)
{
    d->channel.animate(index);
}

void DevServer::sendError(const QString &text)
{
    d->channel.sendError(text);
}

QList<json> DevServer::receivedMessages(bool includeHeartbeats) const
{
    return d->channel.received(includeHeartbeats);
}

int DevServer::joinedStudents() const
{
    return int(d->channel.joined().size());
}

int DevServer::heartbeatCount() const
{
    return d->channel.heartbeats();
}

} // namespace devserver
