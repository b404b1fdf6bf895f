#include "pdf_download.h"

#include "common/config_util.h"
#include "common/transfer_pace.h"
#include "common/url_origin.h"
#include "pdf_failure.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/timings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

#include <exception>

namespace {
// Bounded hand-over from the network thread (much faster than letting it pile up),
// read out in pieces of the same size.
constexpr qint64 kPieceBytes = 512 * 1024;
} // namespace

PdfDownload::PdfDownload(QObject *parent) : QObject(parent) { }

qint64 &PdfDownload::maxBytes()
{
    static qint64 bytes = kMaxDocumentBytes;
    return bytes;
}

namespace {

// One client for every document (not the REST client's), made at the first download,
// so a document chosen after another does not wait for a new client and its network
// thread to start.
QNetworkAccessManager *documentClient()
{
    static QPointer<QNetworkAccessManager> client;
    if (!client)
        client = new QNetworkAccessManager(QCoreApplication::instance());
    return client;
}

} // namespace

QUrl PdfDownload::storeOrigin(const QUrl &document)
{
    ConfigUtil::loadDeploymentSettings();
    const QUrl store(ConfigUtil::ossUrl);
    return store.isValid() && !store.host().isEmpty() ? store : document;
}

QCoro::Task<qint64> PdfDownload::fetch(QUrl url, std::function<void(const char *, qint64)> sink)
{
    // This coroutine resumes inside the reply's own signals, and the network code still
    // uses the reply after they return: it may only be deleted from the event loop.
    QNetworkRequest request(url);
    // Each redirect is looked at (below); none carries a credential, as the request has none.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(timings().viewer.downloadIdleMs);
    // A connection of its own all the same: on one kept open, large documents after the
    // first two arrived at a third of the speed (256 MiB: 0.2 s, then 0.6-0.7 s).
    request.setRawHeader("Connection", "close");
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(documentClient()->get(request));
    reply->setReadBufferSize(kPieceBytes);
    m_reply = reply.data();
    if (m_cancelled)
        cancel();

    const QUrl store = storeOrigin(url);
    QString refusedRedirect;
    QNetworkReply *raw = reply.data();
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, store, &refusedRedirect](const QUrl &to) {
        if (sameOrigin(to, store)) {
            emit raw->redirectAllowed();
            return;
        }
        refusedRedirect = to.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
        QTimer::singleShot(0, raw, [raw] { raw->abort(); });
    });
    bool tooSlow = false;
    TransferPace pace(timings().viewer.downloadPaceWindowMs, TransferPace::kMinBytesPerSecond, [raw, &tooSlow] {
        tooSlow = true;
        QTimer::singleShot(0, raw, [raw] { raw->abort(); });
    });

    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    qint64 received = 0;
    qint64 total = -1; // -1: not looked at yet; 0: not announced
    const qint64 limit = maxBytes();
    std::exception_ptr sinkFailure;
    auto status = [&reply] {
        const QVariant attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return attr.isValid() ? attr.toInt() : 0;
    };
    auto readPieces = [&] {
        if (m_cancelled)
            return;
        if (status() != 200 || sinkFailure) {
            reply->abort(); // the body of an error answer is of no use
            return;
        }
        if (total < 0)
            total = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        qint64 got = 0;
        while ((got = reply->read(piece.data(), piece.size())) > 0) {
            try {
                if (qMax(total, received + got) > limit)
                    throw PdfFailure(PdfFailureCause::TooLarge, QStringLiteral("文档过大：超过 %1 字节").arg(limit));
                sink(piece.constData(), got);
            } catch (...) {
                sinkFailure = std::current_exception();
                reply->abort();
                return;
            }
            received += got;
        }
        pace.received(received);
        emit progress(total > 0 ? qMin(1.0, double(received) / double(total)) : 0.0);
    };
    QObject::connect(reply.data(), &QNetworkReply::readyRead, reply.data(), readPieces);

    co_await reply.data();
    QObject::disconnect(reply.data(), nullptr, nullptr, nullptr);
    if (reply->bytesAvailable() > 0)
        readPieces();
    m_reply = nullptr;
    if (m_cancelled)
        throw PdfFailure(PdfFailureCause::Cancelled, QStringLiteral("下载已取消"));
    pace.stop();
    if (sinkFailure)
        std::rethrow_exception(sinkFailure);
    if (!refusedRedirect.isEmpty()) {
        console(QStringLiteral("Refused a document redirect outside the object store: %1").arg(refusedRedirect));
        throw PdfFailure(PdfFailureCause::Network, QStringLiteral("下载失败: 重定向到对象存储以外的地址"));
    }
    if (tooSlow)
        throw PdfFailure(
            PdfFailureCause::Timeout,
            QStringLiteral("下载超时: 速度低于每秒 %1 KiB，无法完成").arg(TransferPace::kMinBytesPerSecond / 1024));

    const int code = status();
    if (code != 0 && code != 200)
        throw PdfFailure(PdfFailureCause::Server, QStringLiteral("下载失败: HTTP %1").arg(code));
    // A stall is cut by the idle limit and then also lacks bytes: it is reported as
    // what ended it, so this comes before the length check.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw PdfFailure(PdfFailureCause::Timeout,
                         QStringLiteral("下载超时: %1 秒内没有收到数据").arg(timings().viewer.downloadIdleMs / 1000));
    // A body cut short: Qt reports a closed connection, or nothing at all.
    if (code == 200 && total > 0 && received < total)
        throw PdfFailure(PdfFailureCause::Incomplete,
                         QStringLiteral("下载不完整: 收到 %1 字节，应为 %2 字节").arg(received).arg(total));
    if (reply->error() != QNetworkReply::NoError)
        throw PdfFailure(PdfFailureCause::Network, reply->errorString());
    if (code == 0)
        throw PdfFailure(PdfFailureCause::Network, QStringLiteral("下载失败: 没有收到应答"));
    if (received == 0)
        throw PdfFailure(PdfFailureCause::Empty, QStringLiteral("下载的文件为空"));
    co_return received;
}

void PdfDownload::cancel()
{
    m_cancelled = true;
    // From the event loop: an abort here would resume fetch() inside the caller.
    if (QNetworkReply *reply = m_reply)
        QTimer::singleShot(0, reply, [reply] { reply->abort(); });
}
