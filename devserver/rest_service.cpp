/*
 * Serves each HTTP request in one pass: handle() records it, takes a scripted fault if one
 * matches, works out the wait and then builds the reply. The reply comes either from faultReply()
 * or from answer(), which looks up the route, checks the token and runs the handler. Routes,
 * delays and faults sit in members that registration calls fill, so a route must be added before a
 * request needs it. Serving a request uses up faults and lengthens the request record, so both
 * depend on arrival order.
 */
#include "rest_service.h"

#include "backend.h"
#include "envelope.h"

#include <QTimer>

namespace devserver {

namespace {

bool pathMatches(const QString &key, const QString &path)
{
    // A key that ends in "*" scripts every path that begins with the rest of it.
    if (key.endsWith(QLatin1Char('*')))
        return path.startsWith(QStringView(key).chopped(1));
    return key == path;
}

} // namespace

RestService::RestService(Backend &backend, QObject *parent) : QObject(parent), m_backend(backend)
{
    m_clock.start();
}

void RestService::add(const QString &method, const QString &path, Access access, Route route)
{
    // One path holds a list, so GET and POST can share it. If the same method is added twice,
    // answer() uses the later entry.
    m_exact[path].append({method, access, std::move(route)});
}

void RestService::addPrefix(const QString &method, const QString &prefix, Access access, Route route)
{
    // Order matters here: answer() stops at the first prefix with the right method, so a longer
    // prefix must be added before a shorter one that covers it.
    m_prefixes.append({prefix, {method, access, std::move(route)}});
}

void RestService::setDelay(const QString &path, std::function<int()> delayMs)
{
    m_delays.insert(path, std::move(delayMs));
}

void RestService::injectFault(const QString &path, Fault fault)
{
    // Faults for one key queue up and are used first to last. A new key goes to the end, which
    // makes it the last one takeFault() tries.
    for (auto &[key, list] : m_faults) {
        if (key == path) {
            list.append(fault);
            return;
        }
    }
    m_faults.append({path, {fault}});
}

void RestService::clearFaults()
{
    m_faults.clear();
}

std::optional<Fault> RestService::takeFault(const QString &path)
{
    for (auto &[key, list] : m_faults) {
        if (list.isEmpty() || !pathMatches(key, path))
            continue;
        // Copied before the count changes, because removeFirst() destroys the element the caller
        // still needs.
        Fault fault = list.first();
        // A count of 2 drops to 1, then to 0 and is removed, so it serves two requests. A count of
        // -1 never runs out and holds back the faults queued behind it.
        if (list.first().times != -1 && --list.first().times <= 0)
            list.removeFirst();
        return fault;
    }
    return std::nullopt;
}

QList<RecordedRequest> RestService::requests(const QString &path) const
{
    if (path.isEmpty())
        return m_requests;
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_requests) {
        if (pathMatches(path, r.path))
            out.append(r);
    }
    return out;
}

void RestService::clearRequests()
{
    m_requests.clear();
}

HttpReply RestService::faultReply(const Fault &fault) const
{
    // The first form set wins: raw body, expired login, code, then data. The last line
    // dereferences data unchecked, so call this only when one of the four is set, as handle() does
    // through "replaced".
    if (fault.rawBody)
        return plainReply(200, "application/json; charset=utf-8", *fault.rawBody);
    if (fault.expiredLogin)
        return expired(QStringLiteral("登录已过期"));
    if (fault.code) {
        json body = {{"code", *fault.code}, {"data", nullptr}};
        if (!fault.omitMsg)
            body["msg"] = toStd(fault.msg);
        return jsonReply(body);
    }
    return ok(*fault.data);
}

void RestService::handle(HttpRequest request, Respond respond)
{
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    for (const auto &[name, value] : request.query)
        record.query.insert(name, value);
    record.headers = request.headers;
    record.body = request.body;
    record.atMs = m_clock.elapsed();
    m_requests.append(record);

    // Taken on arrival rather than after the wait, so overlapping requests use up faults in the
    // order they came in.
    const std::optional<Fault> fault = takeFault(request.path);
    const bool replaced = fault && (fault->rawBody || fault->expiredLogin || fault->code || fault->data);
    int delay = fault ? fault->delayMs : 0;
    // A scripted HTTP status is a gateway's answer: it comes without the endpoint's
    // own thinking time, as a replaced body does.
    const bool gateway = fault && fault->httpStatus;
    if (!replaced && !gateway && m_delays.contains(request.path))
        delay += m_delays.value(request.path)();

    // The lambda owns the request and the responder because it may run after handle() has
    // returned. Code below this point must not use either of them.
    auto finish = [this, request = std::move(request), respond = std::move(respond), fault, replaced]() {
        HttpReply reply;
        // A dropped connection skips answer(), so the handler never runs and the backend stays
        // unchanged.
        if (fault && fault->dropConnection)
            reply.drop = true;
        else
            reply = replaced ? faultReply(*fault) : answer(request);
        if (fault) {
            if (fault->httpStatus)
                reply.status = *fault->httpStatus;
            reply.noContentLength = fault->noContentLength;
            reply.truncateAt = fault->truncateAt;
            reply.stallAt = fault->stallAt;
            reply.claimedLength = fault->claimedLength;
            reply.endless = fault->endlessBody;
            reply.trickleBytesPerSecond = fault->trickleBytesPerSecond;
            reply.trickleEveryMs = fault->trickleEveryMs;
            // This comes last and builds a new reply, so the status and transfer settings copied
            // above do not apply to a redirect. With 307 the client repeats the same method and
            // body.
            if (!fault->redirectTo.isEmpty()) {
                reply = plainReply(307, "text/plain; charset=utf-8", "Moved");
                reply.headers.append({QByteArray("Location"), fault->redirectTo.toUtf8()});
            }
        }
        if (m_log) {
            // Method, path, status and client version only: never a token or a body.
            const QString version = request.headers.value(QStringLiteral("x-app-version"), QStringLiteral("-"));
            qInfo().noquote() << QStringLiteral("%1 %2 → %3 (客户端 %4)")
                                     .arg(request.method, request.path)
                                     .arg(reply.drop ? QStringLiteral("断开") : QString::number(reply.status), version);
        }
        respond(std::move(reply));
    };
    // Passing this as context cancels the call if the service is destroyed first. Without a delay
    // the reply is sent before handle() returns.
    if (delay > 0)
        QTimer::singleShot(delay, this, std::move(finish));
    else
        finish();
}

HttpReply RestService::answer(const HttpRequest &request)
{
    const Entry *entry = nullptr;
    bool pathKnown = false;
    QString rest;
    const auto exact = m_exact.constFind(request.path);
    if (exact != m_exact.cend()) {
        pathKnown = true;
        for (const Entry &e : *exact) {
            if (e.method == request.method)
                entry = &e;
        }
    }
    // A path registered exactly but with another method does not fall back to the prefixes; it
    // ends as 405.
    if (!entry && !pathKnown) {
        for (const auto &[prefix, e] : m_prefixes) {
            if (!request.path.startsWith(prefix))
                continue;
            // The search goes on after a wrong method, since a later prefix may still accept it.
            pathKnown = true;
            if (e.method == request.method) {
                entry = &e;
                rest = request.path.mid(prefix.size());
                break;
            }
        }
    }
    if (!entry) {
        HttpReply reply = fail(pathKnown ? QStringLiteral("不支持的请求方法") : QStringLiteral("接口不存在"));
        reply.status = pathKnown ? 405 : 404;
        return reply;
    }

    Call call{request, -1, rest};
    if (entry->access == Access::Student) {
        switch (m_backend.checkToken(request.headers.value(QStringLiteral("x-token")), &call.student)) {
        case Backend::TokenCheck::Ok:
            break;
        case Backend::TokenCheck::Expired:
            return expired(QStringLiteral("登录已过期"));
        case Backend::TokenCheck::Missing:
        case Backend::TokenCheck::Unknown:
            return expired(QStringLiteral("未登录或非法访问"));
        }
    }
    try {
        return entry->route(call);
    } catch (const BadRequest &e) {
        // Handlers may throw from any depth, as questionId() does; the text of a BadRequest
        // reaches the client unchanged.
        return fail(e.text);
    } catch (const std::exception &e) {
        // A type mismatch in a body that passed the first checks, and the like.
        return fail(QStringLiteral("请求参数错误：%1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace devserver
