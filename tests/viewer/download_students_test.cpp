// How a failed document tells the student why. A transfer that stalls ends on the
// idle limit and is reported as the time-out, whether or not part of the body had
// arrived; a body cut short by the server stays "incomplete". Each cause reads as a
// short Chinese text; the technical detail goes to the console line.
#include "common/encr_util.h"
#include "component/pdf_viewer/pdf_download.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "toolkit/app_error.h"
#include "viewer_fixture.h"

#include <algorithm>
#include <functional>

using namespace viewer_test;

namespace {

constexpr int kShortIdleMs = 300;

// A scripted fault with the fields that `set` fills.
devserver::Fault faultWith(const std::function<void(devserver::Fault &)> &set)
{
    devserver::Fault fault;
    set(fault);
    return fault;
}

struct DownloadStudentsTest : ViewerTest
{
    void SetUp() override
    {
        ViewerTest::SetUp();
        timing->viewer.downloadIdleMs = kShortIdleMs;
    }
};

} // namespace

TEST_F(DownloadStudentsTest, AStallIsReportedAsTheTimeOutAndACutShortBodyAsIncomplete)
{
    const SeedDocument doc = lectureDocument();
    const qint64 length = served(doc.path).size();
    ASSERT_GT(length, 1000);
    const struct
    {
        const char *what;
        devserver::Fault fault;
        QString error; // the start of the failure's text
    } cases[] = {
        {"stalled before the first byte", faultWith([](devserver::Fault &f) { f.delayMs = kShortIdleMs * 5; }),
         QStringLiteral("下载超时")},
        {"stalled part-way through the body", faultWith([&](devserver::Fault &f) { f.stallAt = length / 2; }),
         QStringLiteral("下载超时")},
        {"cut short by the server", faultWith([&](devserver::Fault &f) { f.truncateAt = length / 2; }),
         QStringLiteral("下载不完整")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearFaults();
        server.injectFault(serverPath(doc.path), c.fault);
        PdfDownload download;
        qint64 received = 0;
        std::function<void(const char *, qint64)> sink = [&received](const char *, qint64 n) { received += n; };
        QString error;
        try {
            run(download.fetch(QUrl(urlOf(doc.path)), std::move(sink)));
        } catch (const AppError &e) {
            error = e.message();
        }
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_LT(received, length);
    }
}

namespace {
bool hasLatinLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
}
} // namespace

// Each known cause reads as a short Chinese text after the dialog's prefix; what went
// wrong technically (status, address, the cipher's words) is on the console line only.
// The entry chosen again (its URL announced again) loads once the fault is gone.
TEST_F(DownloadStudentsTest, EveryKnownCauseReadsInChineseAndTheSameEntryAgainRetries)
{
    const SeedDocument doc = lectureDocument();
    const qint64 length = served(doc.path).size();
    const struct
    {
        const char *what;
        std::function<void()> breakIt;
        QString detail; // the start of the console line's text
        QString shown;  // the cause the student reads
    } cases[] = {
        {"server error",
         [&] { server.injectFault(serverPath(doc.path), faultWith([](devserver::Fault &f) { f.httpStatus = 500; })); },
         QStringLiteral("下载失败: HTTP 500"), QStringLiteral("服务器暂时无法提供该文件，请稍后重试")},
        {"no connection",
         [&] {
             server.injectFault(serverPath(doc.path), faultWith([](devserver::Fault &f) {
                                    f.dropConnection = true;
                                    f.times = -1;
                                }));
         },
         QString(), QStringLiteral("网络连接失败，请检查网络后重试")},
        {"stalled",
         [&] {
             server.injectFault(serverPath(doc.path), faultWith([&](devserver::Fault &f) { f.stallAt = length / 2; }));
         },
         QStringLiteral("下载超时"), QStringLiteral("下载超时，请稍后重试")},
        {"cut short",
         [&] {
             server.injectFault(serverPath(doc.path),
                                faultWith([&](devserver::Fault &f) { f.truncateAt = length / 2; }));
         },
         QStringLiteral("下载不完整"), QStringLiteral("文件下载不完整，请重试")},
        {"damaged copy",
         [&] {
             const QByteArray good = EncryptionUtil::encryptBytes(served(doc.path));
             PdfFileCache::writeReplacing(encryptedCopy(urlOf(doc.path)),
                                          good.left(good.size() - 1) + char(good.back() ^ 0x5a));
         },
         QString(), QStringLiteral("本地文件已损坏并已删除，请再次点击重新下载")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearFaults();
        // The case before ended with the document loaded and kept: start from no copy.
        closeDialogs();
        PdfFileCache::removeCopies(urlOf(doc.path));
        c.breakIt();
        ConsoleCapture console;
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        source = urlOf(doc.path);
        ASSERT_TRUE(waitUntil([&] { return !console.matching(QStringLiteral("加载 PDF 失败: ")).isEmpty(); },
                              "the failure's console line"))
            << console.all().toStdString();
        ASSERT_TRUE(waitIdle(viewer)) << "the failed load";
        const QStringList lines = console.matching(QStringLiteral("加载 PDF 失败: "));
        ASSERT_EQ(lines.size(), 1) << console.all().toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("加载 PDF 失败: ") + c.detail))
            << lines.first().toStdString();
        const QString text = dialogText();
        EXPECT_EQ(text, QStringLiteral("PDF 加载失败：") + c.shown);
        EXPECT_FALSE(hasLatinLetter(text.mid(4))) << text.toStdString(); // past "PDF "
        closeDialogs();

        // Chosen again, with the fault gone: it loads.
        server.clearFaults();
        source.refresh();
        EXPECT_TRUE(waitDocumentShown(viewer, source)) << "the document after the second choice";
        popRoute();
        ASSERT_TRUE(waitLoadsEnded());
    }
}
