// The copies' names, places and seven-day validity.
#include "../support/test_util.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "support/qstring_print.h"
#include "toolkit/app_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises PdfFileCache on real files in a temporary folder that each test gets anew. The
// documents folder is static state of the cache, so it is pointed at that folder before a test and
// reset afterwards. The tests go from the name made out of a URL, through the paths built on it
// and the age check, to the write that replaces a copy.
struct FileCacheTest : ::testing::Test
{
    QTemporaryDir dir;
    void SetUp() override { PdfFileCache::setDocumentsFolder(dir.path()); }
    // Runs before the dir member is destroyed, so the cache is not left pointing at a removed
    // folder.
    void TearDown() override { PdfFileCache::setDocumentsFolder({}); }

    // Uses EXPECT because gtest's ASSERT macros need a void function. The file is flushed and
    // closed when it goes out of scope, before the caller uses the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static void setModified(const QString &path, const QDateTime &when)
    {
        // ReadWrite keeps the content, where WriteOnly alone would truncate it and turn the row
        // into an empty file. setFileTime needs the file open.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

} // namespace

TEST_F(FileCacheTest, UrlHashIsUrlSafeBase64WithPadding)
{
    // Reference values from an independent Base64 implementation (RFC 4648 §5).
    const struct
    {
        QString url;
        QString name;
    } cases[] = {
        {QStringLiteral("a"), QStringLiteral("YQ==")},
        {QStringLiteral("ab"), QStringLiteral("YWI=")},
        {QStringLiteral("abc"), QStringLiteral("YWJj")},
        {QStringLiteral("http://127.0.0.1:8790/oss/lectures/L3/c1-1.pdf"),
         QStringLiteral("aHR0cDovLzEyNy4wLjAuMTo4NzkwL29zcy9sZWN0dXJlcy9MMy9jMS0xLnBkZg==")},
        // "+" and "/" of the standard alphabet become "-" and "_".
        {QStringLiteral("https://cdn.example.com/讲义/第1章.pdf?v=2"),
         QStringLiteral("aHR0cHM6Ly9jZG4uZXhhbXBsZS5jb20v6K6y5LmJL-esrDHnq6AucGRmP3Y9Mg==")},
        {QStringLiteral("~~~>>>???"), QStringLiteral("fn5-Pj4-Pz8_")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PdfFileCache::_generateUrlHash(c.url), c.name) << c.url.toStdString();
        // Decoding gives the URL's UTF-8 bytes back, so the name is a reversible encoding and two
        // URLs cannot share one.
        EXPECT_EQ(QByteArray::fromBase64(c.name.toLatin1(), QByteArray::Base64UrlEncoding), c.url.toUtf8());
    }
}

TEST_F(FileCacheTest, CopiesLiveInTheirSubfoldersOfTheDocumentsFolder)
{
    const QString url = QStringLiteral("http://h/doc.pdf");
    const QString name = PdfFileCache::_generateUrlHash(url);
    EXPECT_EQ(PdfFileCache::_getDecryptedFilePath(url),
              QDir(dir.path()).filePath(QStringLiteral("pdf_decrypted/") + name + ".pdf"));
    EXPECT_EQ(PdfFileCache::_getEncryptedFilePath(url),
              QDir(dir.path()).filePath(QStringLiteral("pdf_cache/") + name + ".encrypted"));
    // Nothing here created these folders: asking for a path does it.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("pdf_decrypted"))).exists());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("pdf_cache"))).exists());

    // Missing parents are made too.
    PdfFileCache::setDocumentsFolder(dir.filePath(QStringLiteral("deeper/still")));
    // Neither "deeper" nor "still" exists beforehand, so the whole chain has to be made.
    EXPECT_TRUE(QFile::exists(QFileInfo(PdfFileCache::_getDecryptedFilePath(url)).path()));
}

TEST_F(FileCacheTest, AFolderThatCannotBeMadeFailsWithItsName)
{
    const QString blocker = write(QStringLiteral("blocker"), "x"); // a file where the folder should be
    PdfFileCache::setDocumentsFolder(blocker);
    try {
        // The getter itself throws, since it has to create pdf_cache below a plain file. A try
        // block is used because the message is examined too.
        PdfFileCache::_getEncryptedFilePath(QStringLiteral("http://h/doc.pdf"));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pdf_cache"))) << e.message().toStdString();
    }
}

// Ages are cut to whole days: 6 days 23 hours counts as 6 and is valid, 7 days and a minute counts
// as 7 and is not. A time in the future lies below the limit as well.
TEST_F(FileCacheTest, ValidityCountsWholeDaysBelowSeven)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        const char *what;
        QByteArray content;
        QDateTime modified; // invalid: leave as written
        bool valid;
    } cases[] = {
        {"fresh", "pdf", {}, true},
        {"empty", "", {}, false},
        {"six days and 23 hours", "pdf", now.addSecs(-(6 * 24 + 23) * 3600), true},
        {"seven days and a minute", "pdf", now.addSecs(-7 * 86400 - 60), false},
        {"eight days", "pdf", now.addDays(-8), false},
        {"in the future", "pdf", now.addDays(30), true},
    };
    int i = 0;
    for (const auto &c : cases) {
        // A new name per row keeps one row's content and time from reaching the next.
        const QString path = write(QStringLiteral("f%1").arg(i++), c.content);
        if (c.modified.isValid())
            setModified(path, c.modified);
        EXPECT_EQ(PdfFileCache::_isFileValid(path), c.valid) << c.what;
    }
    EXPECT_FALSE(PdfFileCache::_isFileValid(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(PdfFileCache::_isFileValid(dir.path())) << "a folder is no copy";
}

TEST_F(FileCacheTest, ReplacingWriteLeavesNoTemporaryFile)
{
    const QString path = write(QStringLiteral("copy.pdf"), "old");
    PdfFileCache::writeReplacing(path, "new content");
    EXPECT_EQ(PdfFileCache::readAll(path), QByteArray("new content"));
    // The listing must equal this single name, so a second file listed beside the copy fails the
    // test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.pdf")});
}

TEST_F(FileCacheTest, ReplacingWriteIntoAMissingFolderFailsWithoutAFile)
{
    const QString path = dir.filePath(QStringLiteral("no-such-folder/copy.pdf"));
    // Unlike the path getters, the write does not make missing parents but throws.
    EXPECT_THROW(PdfFileCache::writeReplacing(path, "bytes"), AppError);
    EXPECT_FALSE(QFile::exists(path));
}
