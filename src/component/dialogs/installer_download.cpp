#include "installer_download.h"

#include "toolkit/app_error.h"

#include <QFile>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

InstallerDownload::InstallerDownload(int receiveTimeoutMs, QObject *parent)
    : QObject(parent), m_receiveTimeoutMs(receiveTimeoutMs)
{
}

InstallerDownload::~InstallerDownload()
{
    // The waiting download resumes inside abort() and fails while this object is
    // still whole.
    m_disposed = true;
    cancel(QStringLiteral("Dialog disposed"));
}

QUrl InstallerDownload::parseAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        throw AppError(QStringLiteral("无效的下载链接"));
    return url;
}

QString InstallerDownload::fileNameOf(const QUrl &url)
{
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString segment = encodedPath.mid(encodedPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    bool unsafe = name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."));
    for (const QChar c : name)
        unsafe =
            unsafe || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20;
    if (unsafe)
        throw AppError(QStringLiteral("无效的安装程序文件名：%1").arg(name));
    return name;
}

QCoro::Task<> InstallerDownload::download(QUrl url, QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Cannot create file %1: %2").arg(path, file.errorString()));

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Accept-Encoding", "gzip, deflate, br");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_receiveTimeoutMs);
    m_cancelReason.clear();

    QNetworkReply *reply = m_client.get(request);
    m_reply = reply;
    QPointer<InstallerDownload> self(this);
    bool writeFailed = false;
    auto store = [&file, &writeFailed](const QByteArray &bytes) {
        if (!bytes.isEmpty() && file.write(bytes) != bytes.size())
            writeFailed = true;
    };
    connect(reply, &QNetworkReply::readyRead, reply, [reply, store] { store(reply->readAll()); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            emit progress(received, total);
    });
    co_await reply;
    reply->deleteLater();
    if (!self || m_disposed) {
        file.close();
        throw AppError(QStringLiteral("Dialog disposed"));
    }
    m_reply = nullptr;
    store(reply->readAll());
    if (!file.flush())
        writeFailed = true;
    const QString writeError = file.errorString();
    file.close();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (!m_cancelReason.isEmpty())
        throw AppError(m_cancelReason);
    // A status below 500 is an answer, judged by its code below; everything else
    // that went wrong (no answer, a stalled or broken body, 5xx) is a transport failure.
    const QNetworkReply::NetworkError error = reply->error();
    const bool statusOnly = status >= 400 && status < 500
        && ((error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
            || error == QNetworkReply::ProtocolInvalidOperationError);
    if (error != QNetworkReply::NoError && !statusOnly) {
        if (error == QNetworkReply::OperationCanceledError)
            throw AppError(
                QStringLiteral("Receive timeout: no data for %1 s (timeout)").arg(m_receiveTimeoutMs / 1000.0));
        if (status >= 500)
            throw AppError(QStringLiteral("HTTP %1 %2")
                               .arg(status)
                               .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        throw AppError(reply->errorString());
    }
    if (status != 200)
        throw AppError(QStringLiteral("服务器返回错误: %1").arg(status));
    if (writeFailed)
        throw AppError(QStringLiteral("写入下载文件失败：%1").arg(writeError));
}

void InstallerDownload::cancel(const QString &reason)
{
    if (!m_reply)
        return;
    m_cancelReason = reason;
    m_reply->abort();
}

QString downloadFailureToast(const QString &error)
{
    struct Rule
    {
        const char *contains;
        const char16_t *toast;
    };
    static const Rule rules[] = {
        {"Cannot create file", u"下载失败：无法创建文件"},
        {"404", u"下载失败：文件不存在"},
        {"403", u"下载失败：没有访问权限"},
        {"timeout", u"下载失败：连接超时"},
    };
    for (const Rule &rule : rules)
        if (error.contains(QLatin1String(rule.contains)))
            return QString::fromUtf16(rule.toast);
    return QStringLiteral("下载失败：%1").arg(error);
}
