#pragma once
// The interview screen in the main window's route stack, against the backend.
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/exam_widgets.h"
#include "app/home/pages/exam/info_panel.h"
#include "app/home/pages/exam/question_list.h"
#include "app/home/pages/exam/timer_panel.h"
#include "app/home/pages/exam/view.h"
#include "app/home/pages/exam/waiting_room.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/screen_adapter.h"
#include "component/lottery/simple_roulette.h"
#include "interview_fixture.h"

#include <QLabel>

class ExamPageTest : public InterviewTest
{
protected:
    // Opens a new interview page as the top route and waits until it is drawn.
    ExamPage *openPage(const ScreenSize &size = ScreenSize::medium());
    WSLogic *ws() const;
    InfoPanel *info() const { return page->infoPanel(); }
    WaitingRoom *room() const { return page->waitingRoom(); }
    QLabel *label(const char *name) const;
    QString statusShown() const;
    QString digitsShown() const;
    // Types the code into the field and presses the connect button.
    void joinThroughScreen(const QString &code);
    // Joins with a teacher's code and waits for the teacher's status.
    void joinAndWait();
    void click(QWidget *widget);

    QPointer<ExamPage> page;
};
