#pragma once
// Logging the first seeded student in over HTTP, for the probes that start with a
// stored login (home_start.h reads what this puts in their environment).
#include "devserver/dev_server.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcessEnvironment>
#include <optional>

namespace bench {

// POST with a JSON body; the envelope's data, or null on any failure.
inline QJsonObject post(QNetworkAccessManager &net, const QString &url, const QJsonObject &body)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    return envelope.value(QStringLiteral("code")).toInt(-1) == 0 ? envelope.value(QStringLiteral("data")).toObject()
                                                                 : QJsonObject();
}

// Logs the first seeded student in over HTTP; the environment a probe needs to
// store that login as the login screen would.
inline std::optional<QProcessEnvironment> loginEnvironment(devserver::DevServer &server, QProcessEnvironment env)
{
    QNetworkAccessManager net;
    const QJsonObject captcha = post(net, server.origin() + QStringLiteral("/base/captcha"), {});
    const QString id = captcha.value(QStringLiteral("captchaId")).toString();
    const devserver::SeededStudent who = devserver::DevServer::students().constFirst();
    const QJsonObject login = post(net, server.origin() + QStringLiteral("/base/student/login"),
                                   {{QStringLiteral("password"), who.password},
                                    {QStringLiteral("captcha"), server.captchaCode(id)},
                                    {QStringLiteral("captchaId"), id}});
    const QString token = login.value(QStringLiteral("token")).toString();
    if (token.isEmpty())
        return std::nullopt;
    env.insert(QStringLiteral("TESSARY_BENCH_TOKEN"), token);
    env.insert(QStringLiteral("TESSARY_BENCH_USER"), who.userName);
    env.insert(QStringLiteral("TESSARY_BENCH_EXAM_CODE"), who.phone);
    env.insert(QStringLiteral("TESSARY_BENCH_USER_ID"), who.email);
    env.insert(QStringLiteral("TESSARY_BENCH_CLASS_ID"), QString::number(who.classId.value_or(0)));
    return env;
}

} // namespace bench
