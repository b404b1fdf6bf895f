/*
 * Drives the interview page as a user would, inside the main window's route stack. openPage() has
 * to come first, because the helpers that read or operate the screen reach it through the guarded
 * pointer it fills. A join types a code into the field and clicks the connect button, and its
 * success is read from the status text on screen.
 */
#include "page_fixture.h"

#include "common/app_providers.h"
#include "gui/navigator.h"

#include <QTest>

ExamPage *ExamPageTest::openPage(const ScreenSize &size)
{
    // The size is set before the push, so the page is already built for it.
    adapter().currentSize.set(size);
    window->prepare(QSize(qRound(size.width), qRound(size.height)));
    Navigator::instance().push(
        [this] {
            page = new ExamPage;
            return page.data();
        },
        RouteOptions{QStringLiteral("ExamPage")});
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(waitUntil([this] { return page && page->isVisible() && page->hasState(); },
                          "the interview page on screen with its state"));
    return page;
}

WSLogic *ExamPageTest::ws() const
{
    return Registry::instance().find<WSLogic>();
}

QLabel *ExamPageTest::label(const char *name) const
{
    return page->findChild<QLabel *>(QString::fromLatin1(name));
}

QString ExamPageTest::statusShown() const
{
    return info()->statusText()->text();
}

QString ExamPageTest::digitsShown() const
{
    return info()->timerPanel()->digits()->shownText();
}

void ExamPageTest::click(QWidget *widget)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ExamPageTest::joinThroughScreen(const QString &code)
{
    CodeField *field = info()->codeField();
    field->clear();
    QTest::keyClicks(field, code);
    click(info()->connectButton());
}

void ExamPageTest::joinAndWait()
{
    joinThroughScreen(server.issueLoginCode());
    EXPECT_TRUE(waitUntil([this] { return statusShown() == WSLogic::kTeacherConnected; }));
}
