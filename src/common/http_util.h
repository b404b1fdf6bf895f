#pragma once
// The single gateway of every REST call: base URL, the token and version headers,
// request and error console lines, and the response envelope {"code","data","msg"}.
#include "json.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

class HttpUtil : public QObject
{
    Q_OBJECT
public:
    using Params = std::vector<std::pair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static HttpUtil &instance();

    // What a failed request fails with, for the student to read after a caller's
    // prefix; the technical detail goes to the error console line.
    static inline const QString kNetworkError = QStringLiteral("网络连接失败");
    static inline const QString kTimedOut = QStringLiteral("请求超时");
    static inline const QString kServerError = QStringLiteral("服务器错误");
    static inline const QString kDamagedReply = QStringLiteral("服务器应答无法识别");

    // Each yields the envelope's "data" or fails (AppError).
    QCoro::Task<json> get(QString path, Params params = {}, std::optional<int> timeoutMs = std::nullopt);
    QCoro::Task<json> post(QString path, std::optional<json> body = std::nullopt);

    // A picture from an address (a captcha that is not a data URL), on this client but
    // without the token or the envelope: at most kMaxPictureBytes, the whole reply
    // within timings().http.pictureMs. Throws AppError otherwise.
    QCoro::Task<QByteArray> picture(QUrl url);

    static QCoro::Task<Headers> header();
    // The envelope check, applied to a decoded reply body.
    static QCoro::Task<json> verify(json body);

    // The text a console line shows for a request body (a password's value left out).
    static QString printableBody(const std::optional<json> &body);

    QNetworkAccessManager &network() { return *m_network; }

signals:
    // A text for the student: the service's message of an error reply, or the
    // expired-login notice. The app shows it as a toast.
    void notice(const QString &text);
    // An expired login, a moment after the record was cleared: the app opens the
    // login screen.
    void loginExpired();

private:
    HttpUtil() : m_network(new QNetworkAccessManager(this)) { }
    QCoro::Task<json> send(QByteArray method, QString path, Params params, std::optional<json> body,
                           std::optional<int> timeoutMs);

    // Replaced when a reply is cut at the size cap; see retireNetwork().
    QNetworkAccessManager *m_network;
    void retireNetwork();
};
