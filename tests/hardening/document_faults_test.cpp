// Documents that fail in the middle of a session: one document's download held
// back, cut short or empty, or its encrypted copy damaged. The failure is told,
// and nothing else is lost: the other document's copies, the login record and the
// K2 cache stay exactly as they were, and the broken one opens once it can.
#include "../support/viewer_page.h"
#include "common/encr_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_download.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "gui/navigator.h"
#include "hardening_fixture.h"
#include "tcp_proxy.h"
#include "toolkit/timings.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

QString lecturePath(int skip)
{
    return lectureDocument(1, skip).path;
}

struct DocumentFaultTest : HardeningTest
{
    Observable<QString> url;
    QPointer<CommonPdfViewer> viewer;

    void SetUp() override
    {
        HardeningTest::SetUp();
        timing->viewer.exitRestoreMs = 20;
    }

    QString urlOf(const QString &path) const { return server.ossUrl() + path; }
    int downloadsOf(const QString &path) const { return int(server.requests(QStringLiteral("/oss/") + path).size()); }
    // A document pane on top of the home frame, as the lecture screen holds one.
    void openViewer() { viewer = pushViewerPage(url); }
    bool shows(const QString &u, int timeoutMs = 15000) { return waitDocumentShown(viewer, u, timeoutMs); }
    bool idle(int timeoutMs = 15000)
    {
        return waitUntil([&] { return viewer && !viewer->isLoading.get() && PdfLoad::runningCount() == 0; }, timeoutMs);
    }
    QString dialogText() const
    {
        if (Navigator::instance().topName() != QStringLiteral("PdfErrorDialog"))
            return {};
        auto *text = Navigator::instance().topContent()->findChild<QLabel *>(QStringLiteral("pdf_error_text"));
        return text ? text->text() : QString();
    }
    // The stored state without any copy of `u` (whose copies a case may change).
    static KeptState without(KeptState state, const QString &u)
    {
        const QString name = PdfFileCache::_generateUrlHash(u);
        for (auto it = state.copies.begin(); it != state.copies.end();)
            it = it.key().startsWith(name) ? state.copies.erase(it) : std::next(it);
        return state;
    }
};

struct BrokenDocument
{
    const char *name;
    // Makes the second document fail on its next load (the first is on screen).
    std::function<void(DocumentFaultTest &, const QString &path)> breakIt;
    QString error;            // the start of the failure's text
    bool copyRemoved = false; // the damaged copy goes, so the next load downloads
};

} // namespace

TEST_F(DocumentFaultTest, OneBrokenDocumentCostsNothingElse)
{
    const QList<BrokenDocument> cases{
        {"held back past the idle limit",
         [](DocumentFaultTest &f, const QString &path) {
             f.server.injectFault(QStringLiteral("/oss/") + path, {.delayMs = kHeldBackMs, .times = -1});
             // Only here a short limit: on a slow machine it would cut the others off too.
             f.timing->viewer.downloadIdleMs = kShortTimeoutMs;
         },
         QStringLiteral("下载超时")},
        {"cut short",
         [](DocumentFaultTest &f, const QString &path) {
             f.server.injectFault(QStringLiteral("/oss/") + path, {.truncateAt = 1000, .times = -1});
         },
         QStringLiteral("下载不完整")},
        {"empty",
         [](DocumentFaultTest &f, const QString &path) {
             f.server.injectFault(QStringLiteral("/oss/") + path, {.rawBody = QByteArray(), .times = -1});
         },
         QStringLiteral("下载的文件为空")},
        {"damaged encrypted copy",
         [](DocumentFaultTest &f, const QString &path) {
             // Read once, so both copies exist; then the working copy goes (as after a
             // restart) and the lasting copy's last byte is damaged: its padding fails.
             f.url = f.urlOf(path);
             ASSERT_TRUE(f.shows(f.urlOf(path)));
             f.url = QString();
             const QString enc = PdfFileCache::_getEncryptedFilePath(f.urlOf(path));
             QFile::remove(PdfFileCache::_getDecryptedFilePath(f.urlOf(path)));
             QFile file(enc);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x5a);
             file.seek(0);
             file.write(bytes);
             file.close();
             f.url = f.urlOf(lecturePath(0));
             ASSERT_TRUE(f.shows(f.urlOf(lecturePath(0))));
         },
         QStringLiteral("Invalid or corrupted pad block"), true},
    };

    startLoggedIn();
    openViewer();
    const QString a = urlOf(lecturePath(0));
    url = a;
    ASSERT_TRUE(shows(a));
    ASSERT_EQ(downloadsOf(lecturePath(0)), 1);
    const QString aName = PdfFileCache::_generateUrlHash(a);
    auto copiesOfA = [&] {
        QMap<QString, QByteArray> out;
        const KeptState state = kept();
        for (auto it = state.copies.begin(); it != state.copies.end(); ++it)
            if (it.key().startsWith(aName))
                out.insert(it.key(), it.value());
        return out;
    };
    const QMap<QString, QByteArray> aCopies = copiesOfA();
    ASSERT_EQ(aCopies.size(), 1);

    for (int i = 0; i < cases.size(); ++i) {
        const BrokenDocument &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString bPath = lecturePath(i + 1);
        const QString b = urlOf(bPath);
        timing->viewer.downloadIdleMs = Timings{}.viewer.downloadIdleMs;
        c.breakIt(*this, bPath);
        ASSERT_FALSE(HasFatalFailure());
        const KeptState before = kept();
        ConsoleCapture console;

        url = b;
        ASSERT_TRUE(idle());
        const QStringList lines = console.matching(QStringLiteral("加载 PDF 失败: "));
        ASSERT_EQ(lines.size(), 1) << console.all().toStdString();
        EXPECT_TRUE(lines.first().contains(c.error)) << lines.first().toStdString();
        EXPECT_TRUE(dialogText().startsWith(QStringLiteral("PDF 加载失败："))) << dialogText().toStdString();
        EXPECT_EQ(viewer->currentUrl(), a) << "the document read before stays on screen";

        // Nothing else changed; the broken document left no copy that would count.
        EXPECT_EQ(without(kept(), b), without(before, b));
        EXPECT_FALSE(PdfFileCache::_isFileValid(PdfFileCache::_getEncryptedFilePath(b)));
        EXPECT_FALSE(PdfFileCache::_isFileValid(PdfFileCache::_getDecryptedFilePath(b)));
        if (c.copyRemoved) {
            EXPECT_FALSE(QFileInfo::exists(PdfFileCache::_getEncryptedFilePath(b)));
        }

        // Once the service is well, the broken document opens (downloaded anew), and
        // the first one still opens from its own copy without a request.
        Navigator::instance().pop();
        server.clearFaults();
        timing->viewer.downloadIdleMs = Timings{}.viewer.downloadIdleMs;
        const int downloads = downloadsOf(bPath);
        url = QString(); // handled at once: the next line is a change again
        url = b;
        ASSERT_TRUE(shows(b));
        EXPECT_EQ(downloadsOf(bPath), downloads + 1);
        url = a;
        ASSERT_TRUE(shows(a));
        EXPECT_EQ(downloadsOf(lecturePath(0)), 1);
        EXPECT_EQ(copiesOfA(), aCopies);
    }
    EXPECT_EQ(topRoute(), QStringLiteral("ViewerPage"));
}
