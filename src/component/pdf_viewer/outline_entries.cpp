/*
 * Runs the outline reader as a child process and gathers its output into one listing, which
 * outline_listing::read turns into a model. The coroutine waits for the start and then, up to a
 * time limit, for the end.
 */
#include "outline_entries.h"

#include "outline_listing.h"
#include "toolkit/timings.h"

#include <QCoreApplication>
#include <QProcess>
#include <chrono>

#include <qcoro/qcoroprocess.h>

QString outlineReaderProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessary-outline");
}

QCoro::Task<std::shared_ptr<QStandardItemModel>> readOutlineEntries(QString path)
{
    // Made first, so the early exits hand back an empty model rather than null.
    auto model = std::make_shared<QStandardItemModel>();
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.setStandardInputFile(QProcess::nullDevice());
    QByteArray listing;
    bool refused = false;
    QObject::connect(&reader, &QProcess::readyReadStandardOutput, &reader, [&] {
        listing += reader.readAllStandardOutput();
        // Checked on each arrival, so endless output cannot fill the memory; `refused` keeps a
        // later piece from killing again.
        if (listing.size() > outline_listing::kMaxBytes && !refused) {
            refused = true;
            reader.kill();
        }
    });
    // The path goes as one argument, never through a shell.
    const QStringList arguments{path};
    const bool started = co_await qCoro(reader).start(outlineReaderProgram(), arguments, QIODevice::ReadOnly);
    if (!started)
        co_return model;
    const bool finished =
        co_await qCoro(reader).waitForFinished(std::chrono::milliseconds(timings().viewer.outlineReaderMs));
    if (!finished) {
        refused = true;
        reader.kill();
        co_return model;
    }
    // Takes what is still buffered; read() checks the total size again.
    listing += reader.readAllStandardOutput();
    if (!refused && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        outline_listing::read(listing, model->invisibleRootItem(), kOutlinePageRole);
    co_return model;
}
