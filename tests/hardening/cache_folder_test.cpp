// The client writes only into its own folders: a cache folder replaced by a link (to
// anywhere) or by something that is not a folder is never followed, and the start
// sweep removes only names the client makes, encrypted copies past their week among
// them.
#include "component/pdf_viewer/pdf_file_cache.h"
#include "gui/navigator.h"
#include "hardening_fixture.h"
#include "support/viewer_page.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

// Makes the missing parent folders, writes the file and, for daysOld above 0, sets its
// modification time back. ASSERT_TRUE leaves only this function: a failure here is recorded, but
// the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes, int daysOld = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.flush(); // a later flush would set the time again
    if (daysOld > 0) {
        // A minute past the whole days, so the count is not on its edge.
        const QDateTime when = QDateTime::currentDateTimeUtc().addDays(-daysOld).addSecs(-60);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
}

// Hidden and System bring in dot files and links that lead nowhere, which would otherwise go
// unseen. The names are sorted because callers compare whole lists; a folder that does not exist
// gives an empty list.
QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Takes the hash from the cache itself, so the names keep in step with those the client makes. The
// suffix decides which kind of copy the name stands for.
QString copyName(const QString &url, const QString &suffix)
{
    return PdfFileCache::_generateUrlHash(url) + suffix;
}

struct CacheFolderTest : HardeningTest
{
    QTemporaryDir outside; // someone else's folder
    // Gives the path only; each test decides whether a folder, a file or a link takes that name.
    QString folderOf(const char *name) const { return QDir(documentsFolder()).filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(CacheFolderTest, ACacheFolderThatIsALinkIsTakenBackAndNothingIsWrittenThroughIt)
{
    startLoggedIn();
    Observable<QString> url;
    CommonPdfViewer *viewer = pushViewerPage(url);
    for (const char *name : {"pdf_decrypted", "pdf_cache"}) {
        SCOPED_TRACE(name);
        QDir().mkpath(documentsFolder());
        // QFile::link fails when the name is already taken, so a folder made earlier has to go
        // first.
        QDir(folderOf(name)).removeRecursively();
        ASSERT_TRUE(QFile::link(outside.path(), folderOf(name)));
    }
    const QString document = server.ossUrl() + lectureDocument(1, 0).path;
    // Setting the observable makes the viewer load the document, so both links must be in place
    // before this line.
    url = document;
    ASSERT_TRUE(waitDocumentShown(viewer, document));

    EXPECT_EQ(entriesOf(outside.path()), QStringList()) << "nothing was written through a link";
    for (const char *name : {"pdf_decrypted", "pdf_cache"}) {
        SCOPED_TRACE(name);
        // isDir follows a link and is true for a link to a folder, so isSymLink has to be asked as
        // well.
        const QFileInfo folder(folderOf(name));
        EXPECT_TRUE(folder.isDir() && !folder.isSymLink()) << "the client's own folder again";
    }
    // The copies must also have arrived in the folders that took the place of the links; an empty
    // outside folder alone would not show that.
    EXPECT_TRUE(PdfFileCache::_isFileValid(PdfFileCache::_getDecryptedFilePath(document)));
    EXPECT_TRUE(PdfFileCache::_isFileValid(PdfFileCache::_getEncryptedFilePath(document)));
}

TEST_F(CacheFolderTest, ACacheFolderNameTakenByAFileFailsTheDocumentAndTheFileStays)
{
    startLoggedIn();
    Observable<QString> url;
    CommonPdfViewer *viewer = pushViewerPage(url);
    // A file now holds the name the client needs for its folder. The load has to fail, since going
    // on would mean deleting or overwriting that file.
    writeFile(folderOf("pdf_decrypted"), "the student's own file");
    const QString document = server.ossUrl() + lectureDocument(1, 0).path;
    url = document;
    ASSERT_TRUE(waitUntil([&] { return Navigator::instance().topName() == QStringLiteral("PdfErrorDialog"); },
                          "the failure dialog", 15000));
    const auto *text = Navigator::instance().topContent()->findChild<QLabel *>(QStringLiteral("pdf_error_text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("PDF 加载失败："))) << text->text().toStdString();
    QFile file(folderOf("pdf_decrypted"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the student's own file"));
    // A document that failed to load must not become the viewer's current one.
    EXPECT_NE(viewer->currentUrl(), document);
}

TEST_F(CacheFolderTest, TheStartSweepRemovesExpiredEncryptedCopiesAndOnlyNamesTheClientMakes)
{
    const QString cache = folderOf("pdf_cache");
    const QString precious = outside.filePath(QStringLiteral("precious.encrypted"));
    // At 30 days this file is past the week, so a sweep that judged and removed the target of a
    // link would delete it.
    writeFile(precious, "someone else's", 30);
    struct Entry
    {
        QString name;
        int daysOld;
        bool stays;
    };
    const QString a = QStringLiteral("http://store/a.pdf");
    // writeFile adds a minute to the age, so 6 means 6 days and 1 minute, which stays, and 7 means
    // 7 days and 1 minute, which goes. The staged write goes at 0 days, while names the client
    // does not make in this folder stay even at 40.
    const Entry entries[] = {
        {copyName(a, QStringLiteral(".encrypted")), 0, true},
        {copyName(QStringLiteral("http://store/b.pdf"), QStringLiteral(".encrypted")), 6, true},
        {copyName(QStringLiteral("http://store/c.pdf"), QStringLiteral(".encrypted")), 7, false},
        {copyName(QStringLiteral("http://store/d.pdf"), QStringLiteral(".encrypted")), 40, false},
        // A staged write that a crash left (nothing writes before the sweep).
        {copyName(QStringLiteral("http://store/e.pdf"), QStringLiteral(".encrypted.Ab12Cd.part")), 0, false},
        // Not the client's: another suffix, or the student's own names.
        {copyName(QStringLiteral("http://store/f.pdf"), QStringLiteral(".pdf")), 40, true},
        {QStringLiteral("notes.encrypted"), 40, true},
        {QStringLiteral("旧资料.encrypted"), 40, true},
        {QStringLiteral(".hidden.encrypted"), 40, true},
    };
    for (const Entry &e : entries)
        writeFile(QDir(cache).filePath(e.name), "sealed", e.daysOld);
    // The link has a name the client would make, so the sweep must remove it, and it is therefore
    // missing from the expected list.
    const QString linked = copyName(QStringLiteral("http://store/g.pdf"), QStringLiteral(".encrypted"));
    ASSERT_TRUE(QFile::link(precious, QDir(cache).filePath(linked)));
    // Name and age would both condemn this copy in the cache folder itself; only its place in a
    // subfolder keeps it.
    writeFile(QDir(cache).filePath(QStringLiteral("sub/") + copyName(a, QStringLiteral(".encrypted"))), "sealed", 40);

    PdfFileCache::sweepExpiredCopies();

    // The subfolder is not among the entries, so it is added by hand.
    QStringList expected{QStringLiteral("sub")};
    for (const Entry &e : entries)
        if (e.stays)
            expected << e.name;
    expected.sort();
    EXPECT_EQ(entriesOf(cache), expected);
    EXPECT_TRUE(QFileInfo::exists(precious)) << "a link goes, never what it points to";
    EXPECT_EQ(entriesOf(QDir(cache).filePath(QStringLiteral("sub"))).size(), 1) << "subfolders are not swept";
}

TEST_F(CacheFolderTest, TheStartSweepsLeaveACacheFolderThatIsALink)
{
    // Both files have names the client makes and the encrypted one is long past its week, so it is
    // the link that has to hold the sweeps back.
    const QString old = copyName(QStringLiteral("http://store/a.pdf"), QStringLiteral(".encrypted"));
    const QString plain = copyName(QStringLiteral("http://store/a.pdf"), QStringLiteral(".pdf"));
    writeFile(outside.filePath(old), "sealed", 40);
    writeFile(outside.filePath(plain), "%PDF", 0);
    QDir().mkpath(documentsFolder());
    // Both cache folder names lead to the same outside folder, so either sweep would meet both
    // files if it followed its link.
    ASSERT_TRUE(QFile::link(outside.path(), folderOf("pdf_cache")));
    ASSERT_TRUE(QFile::link(outside.path(), folderOf("pdf_decrypted")));

    PdfFileCache::sweepExpiredCopies();
    PdfFileCache::sweepPlainCopies();

    QStringList both{old, plain};
    both.sort();
    EXPECT_EQ(entriesOf(outside.path()), both);
}
