// Plain working copies last one run: the program's normal end removes every one
// that viewers were given, and the next start removes what a crashed run left.
#include "component/pdf_viewer/pdf_file_cache.h"
#include "viewer_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace viewer_test;

namespace {

// Makes the missing folders of the path first, so the first file written into a cache folder also
// creates it. An existing file is overwritten, and the bytes are on disk once the local QFile
// closes on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray contentOf(const QString &path)
{
    // The marker text keeps a missing file apart from an empty one, so a comparison with the
    // expected bytes fails clearly if the file was removed.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Covers a copy on show in each of two viewers and one (a's) that the first viewer has already
// moved on from. Both viewers are still alive when exec returns, so a removal that hung on their
// destructors would leave all three copies behind.
TEST_F(ViewerTest, TheProgramsNormalEndRemovesEveryPlainCopyWhileViewersStillLive)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1), c = lectureDocument(1, 2);
    Observable<QString> other;
    QPointer<CommonPdfViewer> first = pushViewerPage(url);
    url = urlOf(a.path);
    ASSERT_TRUE(waitDocumentShown(first, url));
    url = urlOf(b.path); // the pane keeps a's copy while it lives
    ASSERT_TRUE(waitDocumentShown(first, url));
    QPointer<CommonPdfViewer> second = pushViewerPage(other);
    other = urlOf(c.path);
    ASSERT_TRUE(waitDocumentShown(second, other));
    const QStringList urls{urlOf(a.path), urlOf(b.path), urlOf(c.path)};
    // Without this the later check that the copies are gone could pass on copies that never
    // existed.
    for (const QString &u : urls)
        ASSERT_TRUE(QFile::exists(plainCopy(u))) << u.toStdString();

    // The event loop ends the way the program's does; the viewers are not destroyed.
    ConsoleCapture console;
    // The exit is queued for the loop's first turn, because calling exit before exec has no
    // effect.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    ASSERT_TRUE(first && second) << "the case is a program whose pages outlive its event loop";
    for (const QString &u : urls) {
        EXPECT_FALSE(QFile::exists(plainCopy(u))) << u.toStdString();
        EXPECT_TRUE(QFile::exists(encryptedCopy(u))) << "the lasting copy stays: " << u.toStdString();
    }
    // The text warns that cleaning up temporary files failed. The capture began before the loop
    // ran, so a warning printed during the removal would be found here.
    EXPECT_TRUE(console.matching(QStringLiteral("清理临时文件失败")).isEmpty()) << console.all().toStdString();
}

// Eight entries are laid out in the plain-copy folder. The finished copy, the .part file and the
// link under a copy's name go; the other five stay, which shows that the sweep picks by name and
// not by the .pdf ending alone.
TEST_F(ViewerTest, TheStartSweepRemovesOnlyWhatACrashLeftInThePlainCopyFolder)
{
    const QString plain = QDir(documents.path()).filePath(QStringLiteral("pdf_decrypted"));
    const QString cache = QDir(documents.path()).filePath(QStringLiteral("pdf_cache"));
    // A second scratch folder holds the link's target, so that a sweep which followed the link
    // would do damage that can be seen outside the documents folder.
    QTemporaryDir outside;
    const QString precious = outside.filePath(QStringLiteral("precious.pdf"));
    writeFile(precious, "someone else's");

    // What a crashed run leaves: working copies, a half-written one, a link under a
    // copy's name; and what the student or someone else put there, under names the
    // client never makes (even ones of the same alphabet, "notes.pdf").
    writeFile(plain + QStringLiteral("/aHR0cDovL3gvYS5wZGY=.pdf"), "%PDF plain");
    writeFile(plain + QStringLiteral("/aHR0cDovL3gvYi5wZGY=.pdf.Ab12Cd.part"), "%PDF half");
    ASSERT_TRUE(QFile::link(precious, plain + QStringLiteral("/aHR0cDovL3gvYy5wZGY=.pdf")));
    writeFile(plain + QStringLiteral("/.hidden.pdf"), "%PDF hidden");
    writeFile(plain + QStringLiteral("/notes.pdf"), "%PDF the student's");
    writeFile(plain + QStringLiteral("/我的笔记.pdf"), "%PDF the student's");
    // The target is never created, so this link is broken from the start. Its name is not a
    // copy's, and it must stay.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("gone.pdf")), plain + QStringLiteral("/dangling.pdf")));
    writeFile(plain + QStringLiteral("/sub/inner.pdf"), "not a copy of ours");
    // Shares its stem with the first plain copy above: removing the plain one must not touch its
    // encrypted partner.
    writeFile(cache + QStringLiteral("/aHR0cDovL3gvYS5wZGY=.encrypted"), "sealed");

    PdfFileCache::sweepPlainCopies();

    // Hidden is needed to list .hidden.pdf and System to list the broken link; without them both
    // would seem to have been removed.
    QStringList left = QDir(plain).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{QStringLiteral(".hidden.pdf"), QStringLiteral("dangling.pdf"), QStringLiteral("notes.pdf"),
                         QStringLiteral("sub"), QStringLiteral("我的笔记.pdf")};
    // Both lists go through the same sort, so only the names matter and not the order entryList
    // chose.
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contentOf(plain + QStringLiteral("/sub/inner.pdf")), QByteArray("not a copy of ours"));
    EXPECT_EQ(contentOf(precious), QByteArray("someone else's")) << "a link goes, never what it points to";
    EXPECT_EQ(contentOf(cache + QStringLiteral("/aHR0cDovL3gvYS5wZGY=.encrypted")), QByteArray("sealed"));
}

TEST_F(ViewerTest, TheStartSweepLeavesAFolderThatIsALinkAndMakesNoFolder)
{
    struct Case
    {
        const char *name;
        // Decides the set-up and is also the expected result: the link is still there afterwards,
        // or there is still nothing.
        bool folderIsLink;
    };
    for (const Case &c : {Case{"plain-copy folder is a link", true}, Case{"no plain-copy folder", false}}) {
        // Fresh folders for each round, so the link made in the first case cannot stand in for the
        // missing folder of the second.
        QTemporaryDir docs, outside;
        const QString precious = outside.filePath(QStringLiteral("precious.pdf"));
        writeFile(precious, "someone else's");
        const QString plain = QDir(docs.path()).filePath(QStringLiteral("pdf_decrypted"));
        if (c.folderIsLink) {
            ASSERT_TRUE(QFile::link(outside.path(), plain));
        }
        PdfFileCache::setDocumentsFolder(docs.path());

        PdfFileCache::sweepPlainCopies();

        EXPECT_EQ(contentOf(precious), QByteArray("someone else's")) << c.name;
        EXPECT_EQ(QFileInfo(plain).isSymLink(), c.folderIsLink) << c.name;
        // QFileInfo::exists follows links, so it is true in the first case because the outside
        // folder is there. In the second it turns true only if the sweep created the folder.
        EXPECT_EQ(QFileInfo::exists(plain), c.folderIsLink) << c.name << ": the sweep makes no folder";
    }
    // The last round's folder is already deleted, so the setting goes back to the fixture's own.
    PdfFileCache::setDocumentsFolder(documents.path());
}
