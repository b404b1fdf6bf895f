#pragma once
// One streamed GET of a document with a client of its own (not the REST client: no
// login token, no extra headers). The body is gathered into one buffer reserved
// from the announced length, so the document is held in memory once.
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

#include <qcoro/qcorotask.h>

class PdfDownload : public QObject
{
    Q_OBJECT
public:
    // No bytes for this long ends the download (the service's own limit is longer).
    static constexpr int kIdleTimeoutMs = 60'000;

    explicit PdfDownload(QObject *parent = nullptr);

    // The whole body. Throws AppError: "下载失败: HTTP {status}" for a status other
    // than 200, "下载的文件为空" for no bytes, a cut-short body (fewer bytes than
    // announced), a stalled or broken transfer. `onChunk`, when given, sees each
    // piece of the body as it arrives (a file can be written while the rest comes).
    QCoro::Task<QByteArray> fetch(QUrl url, std::function<void(const char *, qint64)> onChunk = {});

    static int &idleTimeoutMs();

signals:
    // Received / announced length after each chunk; 0 while the length is unknown.
    void progress(double fraction);
};
