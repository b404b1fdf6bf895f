// A document reopened from its encrypted copy: read, decrypted and written block by
// block on a worker thread, with the same result and the same failures as when the
// whole file was decrypted at once, and a window that keeps responding meanwhile.
#include "../support/test_util.h"
#include "common/encr_util.h"
#include "component/pdf_viewer/pdf_failure.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "support/qstring_print.h"
#include "viewer_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr qsizetype kBlock = qsizetype(PdfFileCache::kRestoreBlock);

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

struct Failure
{
    QString text;
    PdfFailureCause cause = PdfFailureCause::Unknown;
    bool thrown = false;
};

class RestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        PdfFileCache::setDocumentsFolder(documents.path());
    }
    void TearDown() override
    {
        // A load left running would write into the next test's folder.
        EXPECT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }, "every document load to end", 30000));
        PdfFileCache::setDocumentsFolder({});
    }

    QString encryptedCopy() const { return PdfFileCache::_getEncryptedFilePath(kUrl); }
    QString plainCopy() const { return PdfFileCache::_getDecryptedFilePath(kUrl); }

    // The restore run to its end, with what it threw.
    Failure restore(std::string_view what)
    {
        Failure failure;
        try {
            run(PdfFileCache::restoreCopy(encryptedCopy(), plainCopy()), what, 60000);
        } catch (const std::exception &e) {
            failure = {errorText(e), pdfFailureCause(e), true};
        }
        return failure;
    }

    // Every file under the documents folder, temporary ones included.
    QStringList files() const
    {
        QStringList out;
        QDirIterator it(documents.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(documents.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QString encryptedName() const { return QDir(documents.path()).relativeFilePath(encryptedCopy()); }

    const QString kUrl = QStringLiteral("http://127.0.0.1:1/oss/lectures/restore.pdf");
    QTemporaryDir documents;
};

} // namespace

// The encrypted copy as the whole-buffer cipher writes it, which is also what copies
// of earlier versions hold, comes back byte for byte whatever the document's length
// next to the block size.
TEST_F(RestoreTest, CopiesWrittenWholeComeBackEqualAcrossBlockEdges)
{
    const qsizetype sizes[] = {0,           1,          15,     16,         17,          kBlock - 17,
                               kBlock - 16, kBlock - 1, kBlock, kBlock + 1, kBlock + 15, 3 * kBlock + 5};
    for (const qsizetype n : sizes) {
        SCOPED_TRACE(n);
        const QByteArray plain = randomBytes(n, quint32(n) + 5);
        const QByteArray sealed = EncryptionUtil::encryptBytes(plain);
        PdfFileCache::writeReplacing(encryptedCopy(), sealed);
        QFile::remove(plainCopy());

        const Failure failure = restore("the restore of the copy");
        EXPECT_FALSE(failure.thrown) << failure.text.toStdString();
        EXPECT_TRUE(PdfFileCache::readAll(plainCopy()) == plain);
        EXPECT_TRUE(PdfFileCache::readAll(encryptedCopy()) == sealed) << "the encrypted copy stays as it was";
        EXPECT_EQ(files(), QStringList({encryptedName(), QDir(documents.path()).relativeFilePath(plainCopy())}));
    }
}

// A copy that does not decrypt fails with the whole-buffer cipher's words and is
// removed, and no plain copy is left, whole or in part, even when the fault shows
// only at the last block.
TEST_F(RestoreTest, DamagedCopiesFailAsTheWholeFileWouldAndAreRemoved)
{
    QByteArray plain = randomBytes(2 * kBlock + 100, 17);
    plain.replace(plain.size() - 32, 32, QByteArray(32, '\0')); // a block dropped leaves no padding
    const QByteArray good = EncryptionUtil::encryptBytes(plain);
    QByteArray lastByteFlipped = good;
    lastByteFlipped[good.size() - 1] = char(good.back() ^ 0x5a);
    QByteArray bitFlipped = good; // damage far from the end: no cipher can see it
    bitFlipped[kBlock] = char(bitFlipped.at(kBlock) ^ 1);
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"cut inside its last block", good.left(good.size() - 5)},
        {"cut inside its first block", good.left(7)},
        {"its last block dropped", good.left(good.size() - 16)},
        {"its padding damaged", lastByteFlipped},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PdfFileCache::writeReplacing(encryptedCopy(), c.content);
        QString expected;
        try {
            EncryptionUtil::decryptBytes(c.content);
        } catch (const AppError &e) {
            expected = e.message();
        }
        ASSERT_FALSE(expected.isEmpty()) << "the case must be a damaged copy";

        const Failure failure = restore("the restore of the damaged copy");
        EXPECT_TRUE(failure.thrown);
        EXPECT_EQ(failure.text, expected);
        EXPECT_EQ(failure.cause, PdfFailureCause::DamagedCopy);
        EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(' ')).toStdString();
    }

    // A flipped bit inside the body is no damage the cipher can see: the copy opens
    // with that one bit changed, as it did when decrypted whole.
    PdfFileCache::writeReplacing(encryptedCopy(), bitFlipped);
    EXPECT_FALSE(restore("the restore of the copy with a flipped bit").thrown);
    QByteArray expected = plain;
    expected[kBlock] = char(expected.at(kBlock) ^ 1);
    EXPECT_TRUE(PdfFileCache::readAll(plainCopy()) == expected);
}

// The disk fills up part-way through the plain copy: the failure is a disk failure,
// the part written goes, and the encrypted copy, which is sound, stays for next time.
TEST_F(RestoreTest, AFailedWriteRemovesThePartialPlainCopyAndKeepsTheEncryptedOne)
{
    const QByteArray plain = randomBytes(3 * kBlock, 23);
    const QByteArray sealed = EncryptionUtil::encryptBytes(plain);
    PdfFileCache::writeReplacing(encryptedCopy(), sealed);
    Failure failure;
    {
        const FileSizeLimit diskFull(kBlock + kBlock / 2);
        failure = restore("the restore onto a full disk");
    }
    EXPECT_TRUE(failure.thrown);
    EXPECT_EQ(failure.cause, PdfFailureCause::Disk);
    EXPECT_TRUE(failure.text.startsWith(QStringLiteral("写入文件失败"))) << failure.text.toStdString();
    EXPECT_EQ(files(), QStringList{encryptedName()});
    EXPECT_TRUE(PdfFileCache::readAll(encryptedCopy()) == sealed);

    // With room again, the same copy restores whole.
    EXPECT_FALSE(restore("the restore with room again").thrown);
    EXPECT_TRUE(PdfFileCache::readAll(plainCopy()) == plain);
}

// A large document reopened through the load the viewer starts: the event loop turns
// while the copy is restored (on a worker, beside it), and the plain copy is the
// document.
TEST_F(RestoreTest, TheEventLoopKeepsItsBeatWhileALargeCopyIsRestored)
{
    // Large enough that its restore spans many beats of a 5 ms timer.
    constexpr int kBlocks = 384;
    QCryptographicHash written(QCryptographicHash::Sha256);
    {
        StagedFile file(encryptedCopy());
        DocumentEncryptor encryptor;
        const QByteArray pattern = randomBytes(kBlock, 29);
        QByteArray piece(kBlock, Qt::Uninitialized);
        for (int i = 0; i < kBlocks; ++i) {
            QByteArray plain = pattern;
            plain[i] = char(i); // no two blocks alike
            written.addData(plain);
            encryptor.update(plain.constData(), piece.data(), plain.size());
            file.write(piece);
        }
        file.write(encryptor.finish());
        file.commit();
    }
    ASSERT_TRUE(PdfFileCache::_isFileValid(encryptedCopy()));

    // A beat that comes while a worker of the pool runs came while the restore was
    // under way: a restore on the event loop's own thread would let no beat in
    // between. Counting states, not milliseconds, holds on a loaded machine too.
    ASSERT_TRUE(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; },
                          "the pool to have nothing running"));
    int beatsMidRestore = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (QThreadPool::globalInstance()->activeThreadCount() > 0)
            ++beatsMidRestore;
    });
    heartbeat.start();
    PdfLoad *load = PdfLoad::start(kUrl);
    bool finished = false;
    QObject::connect(load, &PdfLoad::finished, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }, "the load of the large copy to end", 60000));
    heartbeat.stop();

    EXPECT_GE(beatsMidRestore, 2) << "no turn of the event loop while the copy was restored";
    EXPECT_EQ(files(), QStringList({encryptedName(), QDir(documents.path()).relativeFilePath(plainCopy())}));
    QFile restored(plainCopy());
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    QCryptographicHash read(QCryptographicHash::Sha256);
    ASSERT_TRUE(read.addData(&restored));
    EXPECT_EQ(read.result().toHex(), written.result().toHex());
    EXPECT_EQ(restored.size(), qint64(kBlocks) * kBlock);
}
