// The document pane in a real window: the page counter and going to a page, Space
// paging, Ctrl+wheel zoom, positions restored across a restart (the saved page the
// first drawn), and one control showing each document in turn.
#include "../viewer/viewer_fixture.h"
#include "common/app_data.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/page_field.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "gui/toast.h"

#include <QAccessible>
#include <QApplication>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QScrollBar>
#include <QTest>

using namespace viewer_test;

namespace {

// A viewer in a real window, with the toasts recorded. Opening is left to open() and not done in
// SetUp, so a test can sign a student in first.
struct PaneTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    SeedDocument doc;
    QStringList toasts;
    // Context of the toast connection. Toast is a single shared instance that outlives the test,
    // and the slot writes into this fixture, so destroying the context cuts the connection in
    // time.
    std::unique_ptr<QObject> toastContext;

    void SetUp() override
    {
        ViewerTest::SetUp();
        toastContext = std::make_unique<QObject>();
        QObject::connect(&Toast::instance(), &Toast::shown, toastContext.get(),
                         [this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        toastContext.reset();
        // Some tests sign a student in; the login must not carry over into the next test.
        LoginData::clear();
        ViewerTest::TearDown();
    }
    // Pushes the viewer first and sets url afterwards, so the document arrives as a change in a
    // pane that already exists.
    void open(int minPages = 8)
    {
        doc = lectureDocument(minPages);
        viewer = pushViewerPage(url);
        url = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentReady(viewer, url));
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        viewer->pdfView()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the pages to take focus"));
    }
    PageField *field() const { return viewer->findChild<PageField *>(QStringLiteral("pdf_page_field")); }
    int page() const { return viewer->controller()->pageNumber(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The pages the viewer's control draws for the next document it loads (0-based, in
    // the order they come back, shown or not).
    std::shared_ptr<QList<int>> watchRendering()
    {
        // Shared with the slots, which keep their own reference and can still be called after the
        // caller has dropped its list.
        auto pages = std::make_shared<QList<int>>();
        QObject::connect(
            viewer, &CommonPdfViewer::documentLoaded, viewer,
            [this, pages] {
                // The renderers are looked up once the document is loaded, so this has to be set
                // up before url changes. The outer connection fires once; a second round would
                // record each page twice.
                for (auto *renderer : viewer->pdfView()->findChildren<QPdfPageRenderer *>(Qt::FindDirectChildrenOnly))
                    QObject::connect(renderer, &QPdfPageRenderer::pageRendered, viewer,
                                     [pages](int page) { *pages << page; });
            },
            Qt::SingleShotConnection);
        return pages;
    }
};

} // namespace

TEST_F(PaneTest, TheCounterFollowsThePagesAndGoesWhereTyped)
{
    open();
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->isVisible());
    EXPECT_EQ(field()->text(), QStringLiteral("1 / %1").arg(doc.pages));
    viewer->controller()->jumpToPage(4);
    ASSERT_TRUE(
        waitUntil([&] { return field()->text() == QStringLiteral("4 / %1").arg(doc.pages); }, "the counter on page 4"));
    // What a screen reader reads: a named field whose value is the counter.
    QAccessibleInterface *facts = QAccessible::queryAccessibleInterface(field());
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->text(QAccessible::Name), QStringLiteral("页码"));
    EXPECT_EQ(facts->text(QAccessible::Value), QStringLiteral("4 / %1").arg(doc.pages));

    // The cases build on each other: the two refused numbers, 0 and one past the last page, leave
    // the reader on the 6 reached by the first case.
    const struct
    {
        QString typed;
        int page;
        bool refused;
    } cases[] = {
        {QStringLiteral("6"), 6, false},
        {QStringLiteral("0"), 6, true},
        {QString::number(doc.pages + 1), 6, true},
        {QStringLiteral("2"), 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The refused cases compare the whole list, so a message from an earlier case would fail
        // them.
        toasts.clear();
        press(Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return field()->hasFocus(); }, "the cursor in the page field"));
        type(c.typed);
        press(Qt::Key_Return);
        // For a refused number the page is already the expected one and this returns at once; the
        // toast is then what shows the refusal.
        ASSERT_TRUE(waitUntil([&] { return page() == c.page; }, "the page asked for"));
        if (c.refused) {
            EXPECT_EQ(toasts, QStringList{QStringLiteral("请输入 1 到 %1 之间的页码").arg(doc.pages)});
            // Gives up the refused entry: the keys return to the pages and the field shows the
            // counter again, both checked below.
            press(Qt::Key_Escape);
        } else {
            EXPECT_TRUE(toasts.isEmpty());
        }
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the keys back on the pages"));
        EXPECT_EQ(field()->text(), QStringLiteral("%1 / %2").arg(c.page).arg(doc.pages));
    }
}

TEST_F(PaneTest, SpaceAndShiftSpacePageDownAndUp)
{
    open();
    QScrollBar *bar = viewer->pdfView()->verticalScrollBar();
    const int step = bar->pageStep();
    // With a step of 0 the waits below would hold without any scrolling.
    ASSERT_GT(step, 0);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == step; }, "one screen down"));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == 2 * step; }, "two screens down"));
    press(Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == step; }, "one screen back up"));
    EXPECT_TRUE(viewer->pdfView()->hasFocus());
}

TEST_F(PaneTest, CtrlWheelZoomsAboutThePointer)
{
    open();
    viewer->controller()->jumpToPage(3);
    QWidget *viewport = viewer->pdfView()->viewport();
    QScrollBar *bar = viewer->pdfView()->verticalScrollBar();
    // Well below the middle, so that a zoom about the centre or the top edge would move this point
    // and fail.
    const QPointF at(viewport->width() / 2.0, viewport->height() * 0.8);
    // The share of the document's length under the pointer, before and after.
    const auto shareAt = [&] { return (bar->value() + at.y()) / (bar->maximum() + bar->pageStep()); };
    // Maximum plus page step is the document's length in pixels. With a length of 4000, a value of
    // 800 and the pointer at 400, the share is 1200 / 4000 = 0.3. At zoom 1.1 the length is about
    // 4400, so the bar must move to 1320 - 400 = 920 to keep it.
    const double before = shareAt();
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 1.1);
    // The tolerance is two pixels expressed as a share of the length, because the scroll bar holds
    // whole numbers.
    EXPECT_NEAR(shareAt(), before, 2.0 / (bar->maximum() + bar->pageStep())) << "the point under the pointer stays";
    // A plain wheel still scrolls; the zoom stays.
    QWheelEvent plain(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 1.1);
    // More notches than needed: at 0.1 each, nine would go from 1.1 to 2.0, so the rest press
    // against the limit.
    for (int i = 0; i < 15; ++i)
        QApplication::sendEvent(viewport, &wheel);
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 2.0) << "the pane's limit";
}

TEST_F(PaneTest, AReopenedDocumentComesBackAtItsPageAndZoomForItsStudentOnly)
{
    // Signed in before opening, so that the position is kept under student 11.
    signIn(11);
    open();
    viewer->controller()->jumpToPage(5);
    viewer->_handleZoom(true);
    // The page has to be reached before the pane closes, since the place it is left at is what
    // comes back.
    ASSERT_TRUE(waitUntil([&] { return page() == 5; }, "page 5"));
    popRoute(); // the pane closes as at the end of a run
    // Emptied so that the next viewer starts without a document, which leaves time to connect
    // watchRendering() before the path is set again.
    url = QString();
    const struct
    {
        const char *who;
        qint64 id;
        int page;
        double zoom;
    } cases[] = {{"the same student after a restart", 11, 5, 1.1}, {"another student", 12, 1, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        signIn(c.id);
        viewer = pushViewerPage(url);
        const std::shared_ptr<QList<int>> drawn = watchRendering();
        url = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentShown(viewer, url));
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView() && page() == c.page; }, "the page it was left at"));
        ASSERT_TRUE(waitUntil([&] { return !drawn->isEmpty(); }, "a page drawn"));
        // The renderer counts from 0: page 5 is reported as 4, and page 1 for the other student as
        // 0.
        EXPECT_EQ(drawn->first(), c.page - 1) << "the page it was left at is the first drawn";
        EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), c.zoom);
        EXPECT_EQ(viewer->findChild<PageField *>(QStringLiteral("pdf_page_field"))->text(),
                  QStringLiteral("%1 / %2").arg(c.page).arg(doc.pages));
        popRoute();
        url = QString();
    }
}

TEST_F(PaneTest, OneControlShowsEachDocumentInTurnAndAnotherOneBackStartsAtItsPage)
{
    open();
    // Kept to compare the pointer later: the same address means that the control was reused and
    // not rebuilt.
    PdfPagesView *control = viewer->pdfView();
    viewer->controller()->jumpToPage(6);
    ASSERT_TRUE(waitUntil([&] { return page() == 6; }, "page 6"));

    const SeedDocument other = lectureDocument(2, 1);
    // The same path would leave url unchanged, and nothing would be loaded.
    ASSERT_NE(other.path, doc.path);
    url = urlOf(other.path);
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    EXPECT_EQ(viewer->pdfView(), control) << "the next document in the same control";
    EXPECT_EQ(page(), 1) << "another document starts at its first page";
    EXPECT_TRUE(control->hasFocus()) << "the keys stay on the pages";

    // Back to the first: its page 6 is the first asked for, before page 1 or any other.
    const std::shared_ptr<QList<int>> drawn = watchRendering();
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    // A page reported as rendered may not be shown, so the control must also hold image data
    // before the order is judged.
    ASSERT_TRUE(waitUntil([&] { return control->heldImageBytes() > 0 && !drawn->isEmpty(); }, "its page drawn"));
    EXPECT_EQ(viewer->pdfView(), control);
    EXPECT_EQ(page(), 6);
    // Counted from 0, so 5 is page 6 and the 0 below is page 1.
    EXPECT_EQ(drawn->first(), 5);
    EXPECT_FALSE(drawn->contains(0)) << "page 1 is not drawn on the way";
}
