#include "pdf_download.h"

#include "toolkit/app_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

namespace {
constexpr qint64 kReadBufferBytes = 512 * 1024;
constexpr qint64 kPaddingRoom = 16; // the document cipher adds at most one block
} // namespace

PdfDownload::PdfDownload(QObject *parent) : QObject(parent)
{
}

int &PdfDownload::idleTimeoutMs()
{
    static int ms = kIdleTimeoutMs;
    return ms;
}

QCoro::Task<QByteArray> PdfDownload::fetch(QUrl url, std::function<void(const char *, qint64)> onChunk)
{
    // A client of its own, gone (closed) when this returns or throws.
    QNetworkAccessManager client;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(idleTimeoutMs());
    std::unique_ptr<QNetworkReply> reply(client.get(request));
    // Bounded hand-over from the network thread: much faster than letting it pile up.
    reply->setReadBufferSize(kReadBufferBytes);

    QByteArray body;
    qint64 total = -1; // -1: not looked at yet; 0: not announced
    auto status = [&reply] {
        const QVariant attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return attr.isValid() ? attr.toInt() : 0;
    };
    auto readChunk = [&] {
        if (status() != 200) {
            reply->abort(); // the body of an error answer is of no use
            return;
        }
        if (total < 0) {
            total = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            if (total > 0)
                body.reserve(total + kPaddingRoom); // the cipher then pads it where it lies
        }
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        const qsizetype old = body.size();
        body.resize(old + available); // within the reserved room: no copy
        const qint64 got = reply->read(body.data() + old, available);
        body.resize(old + qMax<qint64>(0, got));
        if (onChunk && got > 0)
            onChunk(body.constData() + old, got);
        emit progress(total > 0 ? qMin(1.0, double(body.size()) / double(total)) : 0.0);
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), readChunk);

    co_await reply.get();
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);
    if (reply->bytesAvailable() > 0)
        readChunk();

    const int code = status();
    if (code != 0 && code != 200)
        throw AppError(QStringLiteral("下载失败: HTTP %1").arg(code));
    // A body cut short: Qt reports a closed connection, or nothing at all.
    if (code == 200 && total > 0 && body.size() < total)
        throw AppError(QStringLiteral("下载不完整: 收到 %1 字节，应为 %2 字节").arg(body.size()).arg(total));
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw AppError(QStringLiteral("下载超时: %1 秒内没有收到数据").arg(idleTimeoutMs() / 1000));
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(reply->errorString());
    if (code == 0)
        throw AppError(QStringLiteral("下载失败: 没有收到应答"));
    if (body.isEmpty())
        throw AppError(QStringLiteral("下载的文件为空"));
    co_return body;
}
