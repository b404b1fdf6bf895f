#pragma once
// The two copies of a document on disk, under the user's documents folder:
//   pdf_cache/{name}.encrypted  the lasting cache, under the document cipher
//   pdf_decrypted/{name}.pdf    the plain working copy that the PDF control reads
// Both count for seven days after they were written. Every write goes to a
// temporary file in the same folder and is renamed into place, so a crash or a
// failed write never leaves a half copy that a later load would take for a good one.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <qcoro/qcorotask.h>

class PdfFileCache
{
public:
    static constexpr qint64 kValidDays = 7;
    static constexpr qint64 kMicrosPerDay = 86'400'000'000;

    // The folder the two subfolders live in: the platform's documents folder unless
    // a test (or a portable setup) sets another one; "" restores the default.
    static void setDocumentsFolder(const QString &folder);
    static QString documentsFolder();

    // URL-safe Base64 (with padding) of the URL's UTF-8 bytes, with characters that
    // file systems refuse replaced by "_".
    static QString _generateUrlHash(const QString &url);
    // The copy's path for a trimmed URL; creates the subfolder. Throws AppError when
    // the folder cannot be made.
    static QString _getDecryptedFilePath(const QString &url);
    static QString _getEncryptedFilePath(const QString &url);
    // Exists, is not empty and is less than seven whole days old (a modification
    // time in the future counts as valid). A failing test prints one line and counts
    // as invalid.
    static bool _isFileValid(const QString &path);

    // Decrypts the encrypted copy into the plain copy one block at a time (read,
    // decrypted, written), so memory stays at one block whatever the document's
    // size. A copy that cannot be decrypted is removed (it never will be) and the
    // error passed on; a failed write leaves no plain copy. It blocks: the viewer
    // goes through restoreCopy.
    static constexpr qint64 kRestoreBlock = qint64(1) << 20;
    static void _decryptFile(const QString &encryptedPath, const QString &plainPath);
    // _decryptFile on a worker thread: a large document would freeze the window
    // for as long as it takes. Its failure is thrown here, on the caller's thread.
    static QCoro::Task<> restoreCopy(QString encryptedPath, QString plainPath);

    // Writes `bytes` to a temporary file beside `path`, then renames it into place.
    // Throws AppError on any failure, leaving the earlier file (if any) untouched.
    static void writeReplacing(const QString &path, const QByteArray &bytes);
    static QByteArray readAll(const QString &path);
    // Removes both copies of a URL (a document the PDF control could not open).
    static void removeCopies(const QString &url);

    // Plain copies are working files of one run. Each one handed to a viewer is noted
    // and removed when the program ends normally (on aboutToQuit, hooked at the first).
    static void notePlainCopy(const QString &path);
    static void removeNotedPlainCopies();
    // The two folders are the client's own: a link in a folder's place is removed
    // (never followed) and a real folder made; another file there fails the copy
    // (Disk). The sweeps below only remove names the client makes (a copy's or its
    // staged write's), files or links directly in the folder, never what a link
    // points to nor subfolders, and nothing when the folder itself is a link.
    //
    // At start: removes what a run that did not end normally left in the plain-copy
    // folder.
    static void sweepPlainCopies();
    // At start: removes encrypted copies past their seven days (the rule of
    // _isFileValid), and links under a copy's name.
    static void sweepExpiredCopies();
};

// A file written under a unique temporary name beside its final path and renamed
// over it by commit(); if it is never committed, the temporary file goes with this
// object. No flush to the disk: a copy damaged by a power cut fails its decryption
// or its opening, and either failure removes it.
class StagedFile
{
public:
    explicit StagedFile(const QString &path); // throws AppError when it cannot be made
    void write(const QByteArray &bytes);
    void write(const char *data, qint64 size);
    void commit();

private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    QTemporaryFile m_file;
};
