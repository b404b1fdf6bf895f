// A document larger than any the service holds is refused while it arrives, with
// or without an announced length, and nothing of it stays on disk.
#include "component/pdf_viewer/pdf_download.h"
#include "viewer_fixture.h"

#include <QLabel>
#include <QScopedValueRollback>

using namespace viewer_test;

// Lowers the download limit, serves a document more than twice that size with and without a length
// header, and checks the console line, the dialog and the cache folder after each refusal. Faults,
// dialogs and the route are cleared at the end of a row so that the next starts afresh.
TEST_F(ViewerTest, ADocumentBeyondTheSizeLimitIsRefusedAndLeavesNothing)
{
    const QString path = devserver::DevServer::longDocumentPath();
    const qint64 length = served(path).size();
    ASSERT_GT(length, 600 * 1024) << "the body must come in several pieces";
    // maxBytes() hands out a reference to shared state, so the old value is put back on leaving
    // the test, early returns included. 256 * 1024 is the 262144 in the console text.
    const QScopedValueRollback<qint64> limit(PdfDownload::maxBytes(), 256 * 1024);
    const struct
    {
        const char *what;
        bool announced;
    } cases[] = {{"announced larger", true}, {"grows larger, no length announced", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.injectFault(serverPath(path), {.noContentLength = !c.announced});
        ConsoleCapture console;
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        source = urlOf(path);
        ASSERT_TRUE(waitIdle(viewer));
        EXPECT_EQ(console.matching(QStringLiteral("加载 PDF 失败: ")),
                  QStringList{QStringLiteral("加载 PDF 失败: 文档过大：超过 262144 字节")})
            << console.all().toStdString();
        EXPECT_EQ(dialogText(), QStringLiteral("PDF 加载失败：文件超出大小上限，无法下载"));
        EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(QLatin1Char(' ')).toStdString();
        closeDialogs();
        popRoute();
        server.clearFaults();
    }
}
