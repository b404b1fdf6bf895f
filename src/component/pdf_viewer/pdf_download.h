#pragma once
// One streamed GET of a document with the documents' own client (not the REST client:
// no login token, no extra headers). The body is never gathered: each piece goes to the
// caller from one small buffer used over and over, so a large document costs no
// memory of its size (fresh pages to fault in cost more than the transfer itself).
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include <qcoro/qcorotask.h>

class PdfDownload : public QObject
{
    Q_OBJECT
public:
    explicit PdfDownload(QObject *parent = nullptr);

    // Hands the body to `sink` piece by piece, in order, and returns its length.
    // Throws AppError: "下载失败: HTTP {status}" for a status other than 200,
    // "下载的文件为空" for no bytes, "文档过大..." beyond maxBytes(), a cut-short
    // body (fewer bytes than announced), a stalled or broken transfer. What `sink`
    // throws ends the transfer and is thrown on from here.
    QCoro::Task<qint64> fetch(QUrl url, std::function<void(const char *, qint64)> sink);

    // No document is this large: a body that announces or reaches more ends the
    // download ("文档过大"), so a hostile store cannot fill the disk.
    static constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;
    static qint64 &maxBytes();

    // Where redirects may lead: the object store's origin (the configured store
    // address), or the document's own when none is configured. A redirect elsewhere
    // ends the download as a network failure; one that keeps sending far too slowly
    // to finish (TransferPace) ends as a time-out.
    static QUrl storeOrigin(const QUrl &document);

    // Nobody wants the document any more: the transfer ends from the event loop (not
    // inside the caller) and fetch() throws the Cancelled failure; `sink` gets
    // nothing more.
    void cancel();

signals:
    // Received / announced length after each chunk; 0 while the length is unknown.
    void progress(double fraction);

private:
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
};
