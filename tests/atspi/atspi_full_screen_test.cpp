// The document in full screen read by a real AT-SPI client: a dialog named
// "全屏阅读" that takes the focus as it opens and gives it back as it closes; its
// page and zoom changes are announced once each, and only changes; leaving it is
// one focus event, for the pane's pages.
#include "atspi_client.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "gui/navigator.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"
#include "support/viewer_page.h"
#include "viewer/viewer_fixture.h"

#include <QApplication>
#include <QPdfView>
#include <QTest>

using namespace atspi_test;
using namespace viewer_test;

namespace {

struct AtspiFullScreenTest : ViewerTest
{ };

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST_F(AtspiFullScreenTest, FullScreenIsADialogThatTakesTheFocusAndAnnouncesPageAndZoom)
{
    if (!pyatspiInstalled())
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it): the AT-SPI check did not run";
    ASSERT_TRUE(readyForAtspi());
    const SeedDocument doc = lectureDocument(4);
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    ASSERT_TRUE(activate(host.get()));
    ASSERT_TRUE(focusOn(viewer->pdfView()));

    // A screen reader hears full screen open as a dialog window (the bridge itself
    // drops Qt's dialog event).
    BusEventListener listener(host.get());
    ASSERT_TRUE(listener.started());
    AccessibleEventLog log;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    PdfFullScreenPage *page = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (page = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent())) != nullptr; },
        "full screen"));
    ASSERT_TRUE(waitUntil([&] { return page->isAncestorOf(QApplication::focusWidget()); }, "the focus in full screen"));
    EXPECT_EQ(log.namesOf(QAccessible::DialogStart, QAccessible::Dialog), QStringList{QStringLiteral("全屏阅读")});
    EXPECT_EQ(log.focusTargets().size(), 1) << joined(log.focusTargets());
    ASSERT_TRUE(listener.heard(QStringLiteral("window:activate\tdialog\t全屏阅读")));
    const QStringList heard = listener.finish();
    EXPECT_EQ(eventsOf(heard, QStringLiteral("window:create"), QStringLiteral("dialog")),
              QStringList{QStringLiteral("全屏阅读:0")})
        << joined(heard);

    log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return log.announcements().size() >= 2; }, "the page and the zoom to be heard"));
    EXPECT_EQ(joined(log.announcements()),
              QStringLiteral("第 %1 页，共 %1 页 | 缩放 110%").arg(doc.pages).toStdString());
    EXPECT_EQ(log.focusTargets().size(), 0u) << "no focus move: " << joined(log.focusTargets());

    const ClientRun client = readScreen(QStringLiteral("full_screen"));
    ASSERT_TRUE(client.ended) << client.err.toStdString();
    EXPECT_EQ(client.code, 0) << "tree:\n" << client.out.toStdString() << "\n" << client.err.toStdString();

    log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the focus back on the pages"));
    // Straight back to the pages: one focus event, for them, and none for full
    // screen's own pages or any other control on the way.
    // Also once the page and zoom are put back, a moment later.
    EXPECT_TRUE(expectQuiet(
        "a second focus event", [&] { return log.focusTargets().size() > 1; }, timing->viewer.exitRestoreMs + 200));
    QStringList moves;
    for (const AccessibleEventLog::Entry &e : log.entries())
        if (e.type == QAccessible::Focus)
            moves << QStringLiteral("%1@%2 in %3")
                         .arg(e.object ? e.object->objectName() : QStringLiteral("(gone)"))
                         .arg(quintptr(e.object.data()), 0, 16)
                         .arg(e.object && e.object->parent() ? e.object->parent()->objectName() : QString());
    const QStringList targets = log.focusTargets();
    EXPECT_EQ(targets, QStringList{QStringLiteral("pdf_view")}) << joined(moves);
    QObject *last = nullptr;
    for (const AccessibleEventLog::Entry &e : log.entries())
        if (e.type == QAccessible::Focus)
            last = e.object;
    EXPECT_EQ(last, static_cast<QObject *>(viewer->pdfView())) << "the last focus event is the pane's pages";
}
