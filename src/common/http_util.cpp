#include "http_util.h"

#include "app_data.h"
#include "bounded_input.h"
#include "config_util.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "url_origin.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcoronetworkreply.h>

namespace {

const QString kExpired = QStringLiteral("登录已失效，需重新登录");

QString encodeQuery(const HttpUtil::Params &params)
{
    QStringList parts;
    for (const auto &[name, value] : params)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

} // namespace

HttpUtil &HttpUtil::instance()
{
    static HttpUtil *http = new HttpUtil;
    return *http;
}

void HttpUtil::retireNetwork()
{
    // Qt's network thread goes on reading a body without end on the connection of an
    // aborted reply, for as long as the sender sends (100 MB a second from a local
    // service). Clearing the connection cache would also break the requests running
    // beside it; instead new requests get a fresh client, and the old one, with that
    // connection, goes once its other replies have finished.
    QNetworkAccessManager *old = m_network;
    m_network = new QNetworkAccessManager(this);
    const auto goIfIdle = [old] {
        for (const QNetworkReply *reply : old->findChildren<QNetworkReply *>())
            if (reply->isRunning())
                return;
        old->deleteLater();
    };
    connect(old, &QNetworkAccessManager::finished, old, goIfIdle, Qt::QueuedConnection);
    QMetaObject::invokeMethod(old, goIfIdle, Qt::QueuedConnection);
}

QCoro::Task<json> HttpUtil::get(QString path, Params params, std::optional<int> timeoutMs)
{
    co_return co_await send("GET", path, std::move(params), std::nullopt, timeoutMs);
}

QCoro::Task<json> HttpUtil::post(QString path, std::optional<json> body)
{
    co_return co_await send("POST", path, {}, std::move(body), std::nullopt);
}

QCoro::Task<HttpUtil::Headers> HttpUtil::header()
{
    const LoginData record = co_await LoginData::read();
    // An empty token is still sent, as an empty header (a null value would drop it).
    QByteArray token = record.token.toUtf8();
    if (token.isNull())
        token = QByteArray("");
    co_return Headers{{"X-Token", token}, {"X-App-Version", QByteArray(deploy::kClientVersion)}};
}

QString HttpUtil::printableBody(const std::optional<json> &body)
{
    if (!body)
        return QStringLiteral("null");
    json copy = *body;
    if (copy.is_object() && copy.contains("password"))
        copy["password"] = "******";
    return jsonText(copy);
}

QCoro::Task<json> HttpUtil::send(QByteArray method, QString path, Params params, std::optional<json> body,
                                 std::optional<int> timeoutMs)
{
    const Headers headers = co_await header();

    ConfigUtil::loadDeploymentSettings();
    QUrl url(ConfigUtil::fullUrl + path);
    if (!params.empty())
        url.setQuery(encodeQuery(params), QUrl::StrictMode);
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    const int limit = timeoutMs.value_or(timings().http.timeoutMs);
    request.setTransferTimeout(limit);
    // The token may follow a redirect within the backend's origin, never beyond it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    console(QStringLiteral("Request [%1] => PATH: %2, DATA: %3")
                .arg(QString::fromLatin1(method), path, printableBody(body)));

    QByteArray payload;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = QByteArray::fromStdString(body->dump());
    }
    QPointer<QNetworkReply> reply = m_network->sendCustomRequest(request, method, payload);
    // The cap holds for the announced length as soon as the headers are in, and for
    // the bytes as they arrive (a body without a length may never end).
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply.data(), &QNetworkReply::downloadProgress, reply.data(),
                     [reply, tooLarge](qint64 received, qint64 total) {
                         if (reply && !*tooLarge && (received > kMaxReplyBytes || total > kMaxReplyBytes)) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, reply.data(), [reply, tooLarge] {
        if (reply && !*tooLarge && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxReplyBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    auto refusedRedirect = std::make_shared<QString>();
    QObject::connect(
        reply.data(), &QNetworkReply::redirected, reply.data(), [reply, url, refusedRedirect](const QUrl &to) {
            if (!reply)
                return;
            if (sameOrigin(to, url)) {
                emit reply->redirectAllowed();
                return;
            }
            *refusedRedirect = to.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
            QTimer::singleShot(0, reply.data(), [reply] {
                if (reply)
                    reply->abort();
            });
        });
    // The idle limit above never trips on a reply that trickles: the whole reply has
    // the same limit, counted from now.
    auto overTime = std::make_shared<bool>(false);
    QTimer::singleShot(limit, reply.data(), [reply, overTime] {
        if (reply && reply->isRunning()) {
            *overTime = true;
            reply->abort();
        }
    });
    co_await reply.data();
    if (!reply)
        throw AppError(QStringLiteral("the request was abandoned"));
    reply->deleteLater();
    if (*tooLarge || *overTime)
        retireNetwork(); // its connection may still be receiving

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        QString message = reply->errorString();
        if (*tooLarge)
            message = QStringLiteral("The reply is larger than %1 bytes").arg(kMaxReplyBytes);
        else if (!refusedRedirect->isEmpty())
            message = QStringLiteral("Refused a redirect to another origin: %1").arg(*refusedRedirect);
        else if (reply->error() == QNetworkReply::OperationCanceledError || *overTime)
            message = QStringLiteral("Request timed out after %1 ms (timeout)").arg(limit);
        else if (reply->error() == QNetworkReply::NoError)
            message = QStringLiteral("HTTP status %1").arg(status);
        console(QStringLiteral("Error [%1] => MESSAGE: %2")
                    .arg(statusAttr.isValid() ? QString::number(status) : QStringLiteral("null"), message));
        // Callers show the error to the student: a short cause in Chinese; the
        // transport's words and the address stay on the line above.
        if (*tooLarge)
            throw AppError(kDamagedReply); // no JSON reply is that large: a broken reply
        if (!refusedRedirect->isEmpty())
            throw AppError(kNetworkError);
        if (reply->error() == QNetworkReply::OperationCanceledError || *overTime)
            throw AppError(kTimedOut);
        throw AppError(statusAttr.isValid() ? kServerError : kNetworkError);
    }

    const QByteArray bytes = reply->readAll();
    const QString refused = jsonBoundsError(bytes, kMaxReplyBytes);
    if (!refused.isEmpty()) {
        console(QStringLiteral("The reply is not a JSON object: %1").arg(refused));
        throw AppError(kDamagedReply);
    }
    auto decoded = readJson(bytes, nullptr, kMaxReplyBytes);
    if (!decoded || !decoded->is_object())
        throw AppError(kDamagedReply);
    co_return co_await verify(std::move(*decoded));
}

QCoro::Task<QByteArray> HttpUtil::picture(QUrl url)
{
    QNetworkRequest request(url);
    const int limit = timings().http.pictureMs;
    request.setTransferTimeout(limit);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->get(request);
    reply->setReadBufferSize(256 * 1024); // what Qt holds between two reads
    auto bytes = std::make_shared<QByteArray>();
    auto failure = std::make_shared<QString>();
    // Ends the reply from the event loop: these run inside its own signals.
    auto stop = [reply, failure](const QString &why) {
        if (!failure->isEmpty() || !reply)
            return;
        *failure = why;
        QTimer::singleShot(0, reply.data(), [reply] {
            if (reply)
                reply->abort();
        });
    };
    const QString tooLarge = QStringLiteral("the picture is larger than %1 bytes").arg(kMaxPictureBytes);
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, reply.data(), [reply, stop, tooLarge] {
        if (reply && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxPictureBytes)
            stop(tooLarge);
    });
    QObject::connect(reply.data(), &QNetworkReply::readyRead, reply.data(), [reply, bytes, failure, stop, tooLarge] {
        if (!reply || !failure->isEmpty())
            return;
        bytes->append(reply->read(kMaxPictureBytes + 1 - bytes->size()));
        if (bytes->size() > kMaxPictureBytes)
            stop(tooLarge);
    });
    QTimer::singleShot(limit, reply.data(), [stop, limit] {
        stop(QStringLiteral("the picture did not arrive within %1 ms (timeout)").arg(limit));
    });
    co_await reply.data();
    if (!reply)
        throw AppError(QStringLiteral("the request was abandoned"));
    reply->deleteLater();
    if (!failure->isEmpty()) {
        retireNetwork(); // its connection may still be receiving
        console(QStringLiteral("Picture refused: %1").arg(*failure));
        throw AppError(*failure);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError || status.toInt() != 200)
        throw AppError(reply->errorString());
    bytes->append(reply->read(kMaxPictureBytes + 1 - bytes->size()));
    if (bytes->size() > kMaxPictureBytes)
        throw AppError(tooLarge);
    co_return *bytes;
}

QCoro::Task<json> HttpUtil::verify(json body)
{
    if (!body.is_object())
        throw AppError(kDamagedReply);
    const json *code = jsonMember(body, "code");
    // "code" counts only as a number: the text "0" is an error like any other.
    const bool numeric = code && code->is_number();
    if (numeric && code->get<double>() == 10) {
        emit instance().notice(kExpired);
        LoginData::clear();
        co_await sleep(timings().http.expiredLoginMs);
        emit instance().loginExpired();
        throw AppError(kExpired);
    }
    if (numeric && code->get<double>() == 0) {
        const json *data = jsonMember(body, "data");
        co_return data ? *data : json(nullptr);
    }
    const json *msg = jsonMember(body, "msg");
    const QString text = msg ? jsonDisplay(*msg) : QStringLiteral("null");
    emit instance().notice(text);
    throw AppError(text);
}
