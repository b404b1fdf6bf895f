// The interview page inside the home frame at the three design sizes: waiting,
// a highlighted question list, the picker, the timer at 00:59 and the time used.
// Set TESSARY_SHOTS_DIR to keep the pictures.
#include "app/home/home_session.h"
#include "app/home/sidebar/logic.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "common/app_providers.h"
#include "common/websocket_service.h"
#include "ex/ex_anim.h"
#include "gui/focus_rule.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "page_fixture.h"
#include "state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>

namespace {

class ExamRenderTest : public ExamPageTest
{
protected:
    void SetUp() override
    {
        ExamPageTest::SetUp();
        timing->home.foldMs = 20;
        Navigator::instance().registerNamed(QStringLiteral("HomePage"), [] { return new HomePage; });
    }

    void TearDown() override
    {
        Navigator::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HomeSession::end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExamPageTest::TearDown();
    }

    // The home frame at this size with the sidebar's interview tab open.
    void openInHome(const ScreenSize &size)
    {
        Navigator::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HomeSession::end();
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WebSocketService::resetInstance();
        Countdown::resetInstance();
        Toast::instance().closeAll();
        server.setStatus(1); // the teacher's side as at the start of an interview

        adapter().currentSize.set(size);
        window->prepare(QSize(qRound(size.width), qRound(size.height)));
        Navigator::instance().replaceNamed(QStringLiteral("HomePage"));
        auto *home = qobject_cast<HomePage *>(Navigator::instance().topContent());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(waitUntil([home] { return home->isVisible() && !home->sidebarSlot()->isAnimating(); },
                              "the home frame on screen, its slot's first animation ended"));
        const SidebarTreePtr entry = SidebarLogic::treeList().first();
        TabBarLogic::addPage(entry);
        page = qobject_cast<ExamPage *>(entry->page);
        ASSERT_TRUE(waitUntil([this] { return page && page->isVisible() && page->hasState(); },
                              "the interview tab's page on screen with its state"));
    }

    void keep(const QString &name)
    {
        // The state it shows was awaited (the list's scroll too); what is still posted
        // for it (layouts, a child shown a turn later) is delivered before the picture.
        flushLayouts();
        const QImage shot = window->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString dir = qEnvironmentVariable("TESSARY_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(shot.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
        }
    }

    // Every part of the page lies inside the window, and no label is cut.
    void expectFits()
    {
        flushLayouts(); // the sizes judged are what the layouts decided
        const QRect windowRect = window->rect();
        for (const char *name : {"exam_panel", "main_card", "info_panel", "timer_panel", "code_field", "status_text"}) {
            QWidget *w = page->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            if (!w->isVisible())
                continue;
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(windowRect.contains(r)) << name;
        }
        QWidget *panel = page->findChild<QWidget *>(QStringLiteral("info_panel"));
        for (QWidget *button :
             {static_cast<QWidget *>(info()->connectButton()), static_cast<QWidget *>(info()->disconnectButton())}) {
            if (button->isVisible()) {
                EXPECT_LE(button->mapTo(panel, QPoint(button->width(), 0)).x(), panel->width());
            }
        }
        EXPECT_GE(info()->statusText()->width(), info()->statusText()->sizeHint().width());
        TimerDigits *digits = info()->timerPanel()->digits();
        EXPECT_GE(digits->width(), digits->sizeHint().width());
        if (info()->timerPanel()->timeUsed()->isVisible()) {
            EXPECT_GE(info()->timerPanel()->timeUsed()->width(), info()->timerPanel()->timeUsed()->sizeHint().width());
        }
        QWidget *card = page->mainCard();
        QWidget *side = page->findChild<QWidget *>(QStringLiteral("side_part"));
        EXPECT_LT(card->mapTo(page, QPoint(card->width(), 0)).x(), side->mapTo(page, QPoint(0, 0)).x())
            << "the main card stays left of the side panel";
    }
};

} // namespace

TEST_F(ExamRenderTest, TheInterviewPageInEachState)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        openInHome(size);
        expectFits();
        keep(QStringLiteral("exam_waiting_%1").arg(size.label));

        joinAndWait();
        server.setStatus(3);
        ASSERT_TRUE(waitUntil([this] { return statusShown() == WSLogic::kMatched; }));
        json questions = json::array();
        const QStringList titles{
            QStringLiteral("请做一个简短的自我介绍，并说明你报考这个岗位的原因。"),
            QStringLiteral("有人说“基层工作琐碎繁杂，难以施展才华”，你怎么看？"),
            QStringLiteral("单位要组织一次面向社区老年人的防诈骗宣传活动，领导交给你负责，你会如何组织？"),
            QStringLiteral("你在窗口值班时，一位群众因为办事材料不全情绪激动，大声指责工作人员，你会怎么处理？"),
            QStringLiteral("请谈谈你对“数字政府”建设的理解，并结合实际提出两条建议。"),
            QStringLiteral("同事在工作中多次出错，影响了你负责的项目进度，你会如何沟通？"),
            QStringLiteral("结合你的专业背景，谈谈你入职后的工作规划。")};
        for (const QString &t : titles)
            questions.push_back({{"title", t.toStdString()}});
        server.sendQuestions(questions);
        ASSERT_TRUE(waitUntil([this] { return room()->list() && room()->list()->rowCount() == 7; }));
        server.animate(4);
        ASSERT_TRUE(waitUntil([this] { return room()->list()->row(4)->isHighlighted(); }));
        QuestionList *list = room()->list();
        ASSERT_TRUE(waitUntil([list] {
            return !list->isScrolling() && list->verticalScrollBar()->value() == list->targetOffset(4, 0.5);
        }));
        EXPECT_GT(list->verticalScrollBar()->value(), 0);
        expectFits();
        keep(QStringLiteral("exam_questions_%1").arg(size.label));

        server.offerUnits(json::array({{{"id", 1}, {"name", "综合分析"}}, {{"id", 2}, {"name", "组织管理"}}}));
        ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Picker; }));
        keep(QStringLiteral("exam_picker_%1").arg(size.label));
        // Long enough to picture the busy state; the draw then ends on its own with
        // its picker gone (waited for below, so no draw is still pending at exit).
        constexpr int kBusyDrawMs = 600;
        timing->interview.drawMs = kBusyDrawMs;
        QElapsedTimer drawing;
        drawing.start();
        click(room()->picker()->button());
        ASSERT_TRUE(waitUntil([this] { return !pressable(room()->picker()->button()); }, "the picker's busy state"));
        keep(QStringLiteral("exam_picker_busy_%1").arg(size.label));
        timing->interview.drawMs = kDrawMs;
        server.offerUnits(json::array());
        ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Questions; }));

        // The count runs fast down to 59 seconds, then the teacher stops it.
        Countdown &countdown = Countdown::instance();
        timing->interview.tickMs = 1;
        QObject stopper;
        QObject::connect(&countdown, &Countdown::tickStream, &stopper, [&](int v) {
            if (v == 59)
                countdown.pause();
        });
        countdown.startTimer();
        ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == 59 && !countdown.isRunning(); }, 20000));
        timing->interview.tickMs = kTickMs;
        EXPECT_TRUE(waitUntil([this] { return digitsShown() == QStringLiteral("0 0 : 5 9"); },
                              "the panel to show the paused count"));
        keep(QStringLiteral("exam_timer_%1").arg(size.label));
        server.timer(QStringLiteral("stop"));
        ASSERT_TRUE(waitUntil([this] { return info()->timerPanel()->timeUsed()->isVisible(); }));
        EXPECT_EQ(info()->timerPanel()->timeUsed()->text(), QStringLiteral("本次共用时14分1秒"));
        expectFits();
        keep(QStringLiteral("exam_time_used_%1").arg(size.label));
        // The busy draw sleeps on with its picker gone and ends without a trace:
        // nothing to await but its time.
        pump(int(qMax<qint64>(0, kBusyDrawMs + 50 - drawing.elapsed())));
    }
}
