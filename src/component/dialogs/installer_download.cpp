#include "installer_download.h"

#include "common/transfer_pace.h"
#include "toolkit/app_error.h"
#include "toolkit/timings.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

namespace {
// What Qt may hold for us between two reads; the rest waits in the socket.
constexpr qint64 kReadBufferBytes = 512 * 1024;

// A name that Windows does not keep as a plain file of the folder: a device name,
// with or without an extension ("NUL.exe" is the NUL device, "COM1" a serial port),
// or a trailing dot or space, which Windows drops, so the file is not the one checked.
bool windowsChangesName(const QString &name)
{
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return true;
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"),   QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                        QStringLiteral("NUL"),   QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
                                        QStringLiteral("CLOCK$")};
    if (devices.contains(stem))
        return true;
    if (stem.size() != 4 || !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar n = stem.at(3);
    return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0x00B9) || n == QChar(0x00B2)
        || n == QChar(0x00B3);
}

} // namespace

InstallerDownload::InstallerDownload(int receiveTimeoutMs, qint64 maxBytes, QObject *parent)
    : QObject(parent), m_receiveTimeoutMs(receiveTimeoutMs), m_maxBytes(maxBytes)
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
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        throw AppError(QStringLiteral("无效的下载链接"));
    return url;
}

QString InstallerDownload::fileNameOf(const QUrl &url)
{
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString segment = encodedPath.mid(encodedPath.lastIndexOf(QLatin1Char('/')) + 1);
    QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    bool unsafe =
        name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) || windowsChangesName(name);
    for (const QChar c : name)
        unsafe =
            unsafe || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20;
    if (unsafe)
        throw AppError(QStringLiteral("无效的安装程序文件名：%1").arg(name));
    return name;
}

QString InstallerDownload::targetPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QString InstallerDownload::makePrivateFolder(const QString &parent)
{
    // mkdtemp: a fresh folder of mode 0700, so no one else can put a file or a link
    // under the name the server chose before the download creates it.
    QTemporaryDir folder(QDir(parent).filePath(QStringLiteral("tessary-update-XXXXXX")));
    if (!folder.isValid())
        throw AppError(
            QStringLiteral("Cannot create file in %1: %2").arg(QDir::toNativeSeparators(parent), folder.errorString()));
    folder.setAutoRemove(false);
    return folder.path();
}

QCoro::Task<> InstallerDownload::download(QUrl url, QString path)
{
    QFile file(path);
    // O_CREAT|O_EXCL: an existing file or a link at the path is refused, never followed.
    // Unbuffered: a full disk shows at the write that hit it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(QStringLiteral("Cannot create file %1: %2").arg(path, file.errorString()));

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Accept-Encoding", "gzip, deflate, br");
    // Redirects are followed (never from https to http); the request carries no
    // credential, and the file is verified before it runs wherever it came from.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_receiveTimeoutMs);
    m_cancelReason.clear();

    QNetworkReply *reply = m_client.get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    QPointer<InstallerDownload> self(this);
    QString writeFailure;
    const qint64 maxBytes = m_maxBytes;
    const QString tooLarge = QStringLiteral("安装程序过大：超过 %1 字节").arg(maxBytes);
    // Ends the transfer from the event loop: this runs inside the reply's signals,
    // where an abort would resume this coroutine in the middle of them.
    auto fail = [this, reply, &writeFailure](const QString &why) {
        if (!writeFailure.isEmpty())
            return;
        writeFailure = why;
        QObject::disconnect(reply, &QNetworkReply::readyRead, nullptr, nullptr);
        QTimer::singleShot(0, reply, [this, reply, why] {
            if (m_reply == reply)
                cancel(why);
        });
    };
    qint64 written = 0;
    auto store = [&file, &fail, &written, &writeFailure, maxBytes, tooLarge](const QByteArray &bytes) {
        if (bytes.isEmpty() || !writeFailure.isEmpty())
            return;
        if (written + bytes.size() > maxBytes)
            fail(tooLarge);
        else if (file.write(bytes) != bytes.size())
            fail(QStringLiteral("写入下载文件失败：%1").arg(file.errorString()));
        else
            written += bytes.size();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &fail, maxBytes, tooLarge] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            fail(tooLarge);
    });
    // The receive limit only sees silence; a body that keeps coming far too slowly
    // to finish ends as a time-out too.
    const QString tooSlow =
        QStringLiteral("Receive timeout: slower than %1 KiB/s (timeout)").arg(TransferPace::kMinBytesPerSecond / 1024);
    TransferPace pace(timings().viewer.downloadPaceWindowMs, TransferPace::kMinBytesPerSecond,
                      [&fail, tooSlow] { fail(tooSlow); });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, &store, &pace, &written] {
        store(reply->readAll());
        pace.received(written);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            emit progress(received, total);
    });
    co_await reply;
    // The handlers above hold this frame's locals.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    pace.stop();
    reply->deleteLater();
    if (!self || m_disposed) {
        file.close();
        throw AppError(QStringLiteral("Dialog disposed"));
    }
    m_reply = nullptr;
    store(reply->readAll());
    file.close();
    if (writeFailure.isEmpty() && file.error() != QFileDevice::NoError)
        writeFailure = QStringLiteral("写入下载文件失败：%1").arg(file.errorString());

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (!writeFailure.isEmpty())
        throw AppError(writeFailure);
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
