// The document in full screen read by a real AT-SPI client: a dialog named
// "全屏阅读" that takes the focus as it opens and gives it back as it closes; its
// page and zoom changes are announced once each, and only changes.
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

    AccessibleEventLog log;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    PdfFullScreenPage *page = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (page = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent())) != nullptr; },
        "full screen"));
    ASSERT_TRUE(waitUntil([&] { return page->isAncestorOf(QApplication::focusWidget()); }, "the focus in full screen"));
    EXPECT_EQ(log.namesOf(QAccessible::DialogStart, QAccessible::Dialog), QStringList{QStringLiteral("全屏阅读")});
    EXPECT_EQ(log.focusTargets().size(), 1) << joined(log.focusTargets());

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
    QStringList moves;
    for (const AccessibleEventLog::Entry &e : log.entries())
        if (e.type == QAccessible::Focus)
            moves << QStringLiteral("%1@%2 in %3")
                         .arg(e.object ? e.object->objectName() : QStringLiteral("(gone)"))
                         .arg(quintptr(e.object.data()), 0, 16)
                         .arg(e.object && e.object->parent() ? e.object->parent()->objectName() : QString());
    // Straight back to the pages: no other control is announced on the way. (The
    // rebuilt document pane still sends the pages' focus more than once here.)
    const QStringList targets = log.focusTargets();
    ASSERT_FALSE(targets.isEmpty());
    EXPECT_EQ(targets.count(QStringLiteral("pdf_view")), targets.size()) << joined(moves);
    QObject *last = nullptr;
    for (const AccessibleEventLog::Entry &e : log.entries())
        if (e.type == QAccessible::Focus)
            last = e.object;
    EXPECT_EQ(last, static_cast<QObject *>(viewer->pdfView())) << "the last focus event is the pane's pages";
}
