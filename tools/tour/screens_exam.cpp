// The live interview: the waiting room, then a question list driven from the
// teacher's side of the development backend.
#include "app/home/features.h"
#include "app/home/pages/exam/ws_logic.h"
#include "toolkit/registry.h"
#include "tour.h"

#include <QTest>

namespace {

using devserver::json;

} // namespace

QList<TourScreen> examTourScreens()
{
    return {
        {QStringLiteral("interview_waiting"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Exam).label);
             // The waiting room must exist before the shot, and the next two screens carry on from
             // this page.
             t.waitFor([&t] { return t.find(QStringLiteral("waiting_room")) != nullptr; });
             t.shoot(QStringLiteral("interview_waiting"));
         }},
        // A join under way: the status and the way out, as while a server has not
        // completed the connection yet.
        {QStringLiteral("interview_connecting"),
         [](Tour &t) {
             WSLogic *ws = Registry::instance().find<WSLogic>();
             if (!ws)
                 return;
             // The state is set by hand and no join is started, so the picture does not depend on
             // catching a real connection half-way.
             ws->connecting = true;
             ws->statusText = WSLogic::kConnecting;
             t.settle(100);
             t.shoot(QStringLiteral("interview_connecting"));
             // Put back so that the next screen starts its real join from the unconnected state.
             ws->connecting = false;
             ws->statusText = WSLogic::kNotConnected;
             t.settle(100);
         }},
        {QStringLiteral("interview_questions"),
         [](Tour &t) {
             QWidget *field = t.find(QStringLiteral("code_field"));
             if (!field)
                 return;
             QTest::keyClicks(field, t.server.issueLoginCode());
             t.click(t.find(QStringLiteral("connect_button")));
             // The server must count the student as joined before the status and questions below
             // are sent.
             t.waitFor([&t] { return t.server.joinedStudents() > 0; });
             t.settle(300);
             t.server.setStatus(3);
             json questions = json::array();
             for (const char *title :
                  {"请做一个简短的自我介绍，并说明你报考这个岗位的原因。",
                   "有人说“基层工作琐碎繁杂，难以施展才华”，你怎么看？",
                   "单位要组织一次面向社区老年人的防诈骗宣传活动，领导交给你负责，你会如何组织？",
                   "你在窗口值班时，一位群众因为办事材料不全情绪激动，大声指责工作人员，你会怎么处理？",
                   "请谈谈你对“数字政府”建设的理解，并结合实际提出两条建议。"})
                 questions.push_back({{"title", title}});
             t.server.sendQuestions(questions);
             // Rows count from 0, so with five titles question_row_4 is the last one, and its
             // presence means the whole list has arrived.
             t.waitFor([&t] { return t.find(QStringLiteral("question_row_4")) != nullptr; });
             t.server.animate(1);
             t.server.timer(QStringLiteral("start"));
             t.settle(1500);
             t.shoot(QStringLiteral("interview_questions"));
             // Stopping the timer and disconnecting after the shot keeps a running interview out
             // of the screens that follow.
             t.server.timer(QStringLiteral("stop"));
             t.click(t.find(QStringLiteral("disconnect_button")));
             t.settle(300);
         }},
    };
}
