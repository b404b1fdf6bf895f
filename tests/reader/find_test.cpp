// Find in a document: the search itself without a window (Chinese and Latin terms,
// order, wrapping, a new term cancelling the old), then the find bar in a pane.
#include "../viewer/viewer_fixture.h"
#include "component/pdf_viewer/document_find.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/document_session.h"
#include "component/pdf_viewer/find_bar.h"
#include "devserver/seed_data.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QScrollBar>
#include <QTest>

using namespace viewer_test;

namespace {

struct FindTest : ViewerTest
{
    // The document's own count of `term` over every page, read straight from its text.
    static int countIn(QPdfDocument *doc, const QString &term)
    {
        int n = 0;
        for (int p = 0; p < doc->pageCount(); ++p)
            n += int(DocumentFind::foldedText(doc->getAllText(p).text()).count(term, Qt::CaseInsensitive));
        return n;
    }
};

} // namespace

TEST_F(FindTest, FindsChineseAndLatinOnEveryPageInSlices)
{
    const SeedDocument doc = lectureDocument(8);
    DocumentSession session(&url, false, nullptr);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitUntil([&] { return session.document() != nullptr; }, "the document open"));
    DocumentFind find;
    const struct
    {
        QString term;
        bool some;
    } cases[] = {
        {QStringLiteral("综合分析"), true},
        {QStringLiteral("star"), true}, // written "STAR"
        {QStringLiteral("页"), true},   // written as a radical by the PDF maker
        {QStringLiteral("没有这个词语"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term.toStdString());
        int found = 0;
        QObject context;
        QObject::connect(&find, &DocumentFind::hitsFound, &context, [&] { ++found; });
        find.start(session.document(), c.term, 3);
        EXPECT_TRUE(find.isRunning());
        EXPECT_EQ(find.count(), 0) << "nothing is searched before the event loop's turn";
        ASSERT_TRUE(waitUntil([&] { return !find.isRunning(); }, "the search to end"));
        const int expected = countIn(session.document(), c.term);
        EXPECT_EQ(find.count(), expected);
        EXPECT_EQ(expected > 0, c.some);
        if (!c.some) {
            EXPECT_EQ(find.current(), nullptr);
            EXPECT_EQ(find.currentIndex(), -1);
            continue;
        }
        ASSERT_NE(find.current(), nullptr);
        EXPECT_GE(find.current()->page, 3) << "the first hit from the reader's page on";
        EXPECT_FALSE(find.current()->rects.isEmpty());
        // The first hit is drawn before the rest of its page is placed: that page
        // still holds each of its hits once, in order.
        const int firstPage = find.current()->page;
        const QList<FindHit> onFirst = find.hitsOnPage(firstPage);
        EXPECT_EQ(onFirst.size(),
                  DocumentFind::foldedText(session.document()->getAllText(firstPage).text())
                      .count(c.term, Qt::CaseInsensitive));
        for (qsizetype i = 1; i < onFirst.size(); ++i)
            EXPECT_LT(onFirst[i - 1].index, onFirst[i].index);
        // Round the whole list forwards and back.
        const int first = find.currentIndex();
        for (int i = 0; i < find.count(); ++i)
            find.next();
        EXPECT_EQ(find.currentIndex(), first);
        find.previous();
        EXPECT_EQ(find.currentIndex(), (first + find.count() - 1) % find.count());
    }
    // A new term cancels the one before: nothing of the old arrives after.
    find.start(session.document(), QStringLiteral("综合"), 0);
    find.start(session.document(), QStringLiteral("没有这个词语"), 0);
    ASSERT_TRUE(waitUntil([&] { return !find.isRunning(); }, "the second search to end"));
    EXPECT_EQ(find.count(), 0);
}

TEST_F(FindTest, TheFindBarCountsHitsMovesThroughThemAndClosesWithEscape)
{
    const SeedDocument doc = lectureDocument(8);
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    viewer->pdfView()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the pages with the keys"));
    FindBar *bar = viewer->pane()->findBar();
    DocumentFind *find = viewer->session()->find();

    QTest::keyClick(viewer->pdfView(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->field()->hasFocus());
    bar->field()->insert(QStringLiteral("综合分析")); // as an input method commits it
    ASSERT_TRUE(waitUntil([&] { return !find->isRunning() && find->count() > 1; }, "the hits counted"));
    const int count = find->count();
    EXPECT_EQ(bar->countText(), QStringLiteral("1 / %1").arg(count));
    // The current hit is on screen, and moving to it was no chapter move of the reader.
    const int firstPage = find->current()->page + 1;
    EXPECT_LE(qAbs(viewer->controller()->pageNumber() - firstPage), 1);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(bar->countText(), QStringLiteral("2 / %1").arg(count));
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar->field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(bar->countText(), QStringLiteral("%1 / %1").arg(count)) << "round from the first to the last";
    QTest::keyClick(bar->field(), Qt::Key_F3);
    EXPECT_EQ(bar->countText(), QStringLiteral("1 / %1").arg(count));

    bar->field()->selectAll();
    bar->field()->insert(QStringLiteral("没有这个词语"));
    ASSERT_TRUE(waitUntil([&] { return !find->isRunning(); }, "the new search to end"));
    EXPECT_EQ(bar->countText(), QStringLiteral("无匹配结果"));

    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(find->count(), 0);
    EXPECT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the keys back on the pages"));
    // The panel's button opens it again, with the term kept.
    viewer->findChild<QWidget *>(QStringLiteral("pdf_find"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->term(), QStringLiteral("没有这个词语"));
}
