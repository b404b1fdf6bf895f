#include "pdf_file_cache.h"

#include "common/encr_util.h"
#include "pdf_failure.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <qcoro/qcorofuture.h>

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

const QString kPlainFolder = QStringLiteral("pdf_decrypted");
const QString kEncryptedFolder = QStringLiteral("pdf_cache");
const QString kPlainSuffix = QStringLiteral(".pdf");
const QString kEncryptedSuffix = QStringLiteral(".encrypted");

QSet<QString> &notedPlainCopies()
{
    static QSet<QString> paths;
    return paths;
}

// A failed removal is only printed, so one stubborn file does not stop the loops that call this.
void removeReporting(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        console(QStringLiteral("清理临时文件失败: %1").arg(file.errorString()));
}

// The client's own subfolder, as a real folder: a link in its place (to anywhere) is
// removed, never followed, and a folder made in its stead; anything else of that name
// is not the client's to remove, and the copy cannot be written.
QString ownFolder(const QString &subfolder)
{
    QString dir = QDir(PdfFileCache::documentsFolder()).filePath(subfolder);
    const QFileInfo info(dir);
    if (info.isSymLink() || info.isJunction()) {
        console(QStringLiteral("A link stood in place of the folder %1; it was removed").arg(subfolder));
        if (!QFile::remove(dir) && !QDir().rmdir(dir))
            throw PdfFailure(PdfFailureCause::Disk,
                             QStringLiteral("无法创建文件夹: %1 是一个链接").arg(QDir::toNativeSeparators(dir)));
    } else if (info.exists() && !info.isDir()) {
        throw PdfFailure(PdfFailureCause::Disk,
                         QStringLiteral("无法创建文件夹: %1 已被其他文件占用").arg(QDir::toNativeSeparators(dir)));
    }
    if (!QDir().mkpath(dir))
        throw PdfFailure(PdfFailureCause::Disk,
                         QStringLiteral("无法创建文件夹: %1").arg(QDir::toNativeSeparators(dir)));
    return dir;
}

QString pathIn(const QString &subfolder, const QString &fileName)
{
    return QDir(ownFolder(subfolder)).filePath(fileName);
}

// A name this client makes in a cache folder: a copy's ({URL-safe Base64 of an
// address}{suffix}) or its staged write's ({that}.XXXXXX.part). The student's own
// files, which may share the folder, are never among them.
bool isClientName(const QString &fileName, const QString &suffix)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z0-9_=-]+)(\\.[a-z]+)(\\.[A-Za-z0-9]{6}\\.part)?$"));
    const QRegularExpressionMatch match = shape.match(fileName);
    if (!match.hasMatch() || match.captured(2) != suffix)
        return false;
    const QString name = match.captured(1);
    const auto bytes = QByteArray::fromBase64Encoding(
        name.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return false;
    const QString url = QString::fromUtf8(*bytes);
    return PdfFileCache::_generateUrlHash(url) == name
        && (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")));
}

// The entries directly in one of the client's folders, or none when the folder is
// not a real folder (a link is never followed).
QFileInfoList entriesOfOwnFolder(const QString &subfolder)
{
    const QString folder = QDir(PdfFileCache::documentsFolder()).filePath(subfolder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink() || folderInfo.isJunction())
        return {};
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

void PdfFileCache::setDocumentsFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString PdfFileCache::documentsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// This is an encoding, not a digest: three bytes become four characters, so names grow with the
// URL. For example, "a?b" becomes "YT9i".
QString PdfFileCache::_generateUrlHash(const QString &url)
{
    QString name = QString::fromLatin1(url.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    static const QString refused = QStringLiteral("/\\?%*:|\"<>");
    for (QChar &c : name)
        if (refused.contains(c))
            c = QLatin1Char('_');
    return name;
}

QString PdfFileCache::_getDecryptedFilePath(const QString &url)
{
    return pathIn(kPlainFolder, _generateUrlHash(url) + kPlainSuffix);
}

QString PdfFileCache::_getEncryptedFilePath(const QString &url)
{
    return pathIn(kEncryptedFolder, _generateUrlHash(url) + kEncryptedSuffix);
}

bool PdfFileCache::_isFileValid(const QString &path)
{
    const QFileInfo info(path);
    // A link in a copy's place is not a copy the client wrote.
    if (!info.exists() || !info.isFile() || info.isSymLink())
        return false;
    if (info.size() == 0)
        return false;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid()) {
        console(QStringLiteral("检查文件有效性失败: 无法读取修改时间: %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Whole days, truncated; a time in the future gives a negative count and passes.
    const qint64 micros = modified.msecsTo(QDateTime::currentDateTimeUtc()) * 1000;
    return micros / kMicrosPerDay < kValidDays;
}

void PdfFileCache::_decryptFile(const QString &encryptedPath, const QString &plainPath)
{
    const auto failedRead = [&](const QFile &file) {
        return AppError(
            QStringLiteral("读取文件失败 %1: %2").arg(QDir::toNativeSeparators(encryptedPath), file.errorString()));
    };
    // Damage is recorded inside the block and handled after it, because the input must be closed
    // before it is removed.
    std::optional<AppError> damage;
    {
        QFile in(encryptedPath);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw AppError(
                QStringLiteral("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(encryptedPath), in.errorString()));
        StagedFile out(plainPath);
        // Plain bytes reach the staged file through this callback, so a failed write is thrown
        // from inside update() or finish().
        DocumentDecryptor decryptor([&](const char *data, qsizetype size) { out.write(data, size); });
        QByteArray block(kRestoreBlock, Qt::Uninitialized);
        try {
            // A copy cut off the block fails before a byte of it is read.
            DocumentDecryptor::checkLength(in.size());
            for (;;) {
                const qint64 n = in.read(block.data(), block.size());
                if (n < 0)
                    throw failedRead(in);
                if (n == 0)
                    break;
                decryptor.update(block.data(), n);
            }
            decryptor.finish();
        } catch (const PdfFailure &) {
            // PdfFailure is an AppError, so this clause must come first. Otherwise a full disk
            // would count as damage and cost the encrypted copy.
            throw; // the plain copy's write
        } catch (const AppError &e) {
            // An error on the input file means that reading failed, which says nothing about the
            // content, so the encrypted copy is kept.
            if (in.error() != QFileDevice::NoError)
                throw;
            damage = e;
        }
        // Reached without damage only after finish() has returned. When it is skipped, the
        // temporary file is dropped with its object.
        if (!damage)
            out.commit();
    }
    if (damage) {
        // A copy that fails to decrypt is damaged for good: drop it (closed by now)
        // so the next load downloads the document again instead of failing for a week.
        QFile::remove(encryptedPath);
        throw PdfFailure(PdfFailureCause::DamagedCopy, damage->message());
    }
}

QCoro::Task<> PdfFileCache::restoreCopy(QString encryptedPath, QString plainPath)
{
    // QPromise can only be moved; the shared pointer keeps the lambda copyable and the promise
    // alive until the worker is done.
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    const QFuture<std::exception_ptr> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, encryptedPath, plainPath] {
        // The failure travels as a value, null meaning success, since an exception that escaped on
        // the pool thread would not reach the awaiting coroutine.
        std::exception_ptr error;
        try {
            _decryptFile(encryptedPath, plainPath);
        } catch (...) {
            error = std::current_exception();
        }
        promise->addResult(error);
        promise->finish();
    });
    const std::exception_ptr error = co_await done;
    if (error)
        std::rethrow_exception(error);
}

void PdfFileCache::writeReplacing(const QString &path, const QByteArray &bytes)
{
    StagedFile file(path);
    file.write(bytes);
    file.commit();
}

QByteArray PdfFileCache::readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // readAll() returns whatever it got, even after an error, so only the check below tells a
    // failed read from an empty file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("读取文件失败 %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

void PdfFileCache::removeCopies(const QString &url)
{
    try {
        QFile::remove(_getDecryptedFilePath(url));
        QFile::remove(_getEncryptedFilePath(url));
    } catch (const AppError &) {
        // No folder, so no copy either.
    }
}

void PdfFileCache::notePlainCopy(const QString &path)
{
    // The flag is set only once an application object exists, so an earlier call still notes its
    // path and leaves the hook to a later one.
    static bool hooked = false;
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &PdfFileCache::removeNotedPlainCopies);
    }
    notedPlainCopies().insert(path);
}

void PdfFileCache::removeNotedPlainCopies()
{
    // Empties the shared set before removing anything, so a second call finds nothing to repeat.
    const QSet<QString> paths = std::exchange(notedPlainCopies(), {});
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            removeReporting(path);
}

void PdfFileCache::sweepPlainCopies()
{
    for (const QFileInfo &entry : entriesOfOwnFolder(kPlainFolder))
        if ((entry.isSymLink() || entry.isFile()) && isClientName(entry.fileName(), kPlainSuffix))
            removeReporting(entry.filePath()); // a link itself, not its target
}

void PdfFileCache::sweepExpiredCopies()
{
    for (const QFileInfo &entry : entriesOfOwnFolder(kEncryptedFolder)) {
        if (!isClientName(entry.fileName(), kEncryptedSuffix))
            continue;
        // A link under a copy's name was never written here, a staged write is what a
        // crash left (nothing writes before the sweep), and a copy past its week would
        // never be read again.
        const bool staged = entry.fileName().endsWith(QLatin1String(".part"));
        if (entry.isSymLink() || (entry.isFile() && (staged || !_isFileValid(entry.filePath()))))
            removeReporting(entry.filePath());
    }
}

// QTemporaryFile replaces the X's with random characters, so two writers of one document do not
// share a temporary file.
StagedFile::StagedFile(const QString &path) : m_path(path), m_file(path + QStringLiteral(".XXXXXX.part"))
{
    if (!m_file.open())
        fail(QStringLiteral("无法写入文件"));
}

void StagedFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void StagedFile::write(const char *data, qint64 size)
{
    // A short write counts as a failure too, so a truncated file is never committed.
    if (m_file.write(data, size) != size)
        fail(QStringLiteral("写入文件失败"));
}

void StagedFile::commit()
{
    // Closing writes out what is still buffered, so a late disk error shows up here, before the
    // earlier copy is replaced.
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("写入文件失败"));
    // Replaces the earlier copy in one step, on Windows as well.
    std::error_code error;
    // The error_code overload does not throw for a failed rename, so callers get a PdfFailure with
    // the Disk cause instead of a filesystem exception.
    std::filesystem::rename(m_file.fileName().toStdWString(), m_path.toStdWString(), error);
    if (error)
        throw PdfFailure(PdfFailureCause::Disk,
                         QStringLiteral("写入文件失败 %1: %2")
                             .arg(QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(error.message())));
}

void StagedFile::fail(const QString &what) const
{
    throw PdfFailure(PdfFailureCause::Disk,
                     QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(m_path), m_file.errorString()));
}
