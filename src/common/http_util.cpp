#include "http_util.h"

#include "app_data.h"
#include "bounded_input.h"
#include "config_util.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

#include <QNetworkReply>
#include <QPointer>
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
    co_await reply.data();
    if (!reply)
        throw AppError(QStringLiteral("the request was abandoned"));
    reply->deleteLater();
    if (*tooLarge)
        retireNetwork();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        QString message = reply->errorString();
        if (*tooLarge)
            message = QStringLiteral("The reply is larger than %1 bytes").arg(kMaxReplyBytes);
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            message = QStringLiteral("Request timed out after %1 ms (timeout)").arg(limit);
        else if (reply->error() == QNetworkReply::NoError)
            message = QStringLiteral("HTTP status %1").arg(status);
        console(QStringLiteral("Error [%1] => MESSAGE: %2")
                    .arg(statusAttr.isValid() ? QString::number(status) : QStringLiteral("null"), message));
        // Callers show the error to the student: a short cause in Chinese; the
        // transport's words and the address stay on the line above.
        if (*tooLarge)
            throw AppError(kDamagedReply); // no JSON reply is that large: a broken reply
        if (reply->error() == QNetworkReply::OperationCanceledError)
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
