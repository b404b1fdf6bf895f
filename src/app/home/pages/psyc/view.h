#pragma once
// The psychology test tab: the background picture, the head image, and one of the
// loading, completion, failure and question views.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class AnswerButton;
class PsychologyLogic;
class QLabel;

class PsychologyPage : public LazyPage
{
    Q_OBJECT
public:
    explicit PsychologyPage(QWidget *parent = nullptr);

    // The sidebar entry "心理测试" with a new page.
    static SidebarTreePtr newThis();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void initState() override;
    QWidget *buildQuestionView(QWidget *parent);
    QWidget *buildCompletionView(QWidget *parent);
    void showCurrentView();
    void showQuestion();
    void showPosition();

    QPointer<PsychologyLogic> m_logic;
    QPixmap m_background;
    QWidget *m_loadingView = nullptr;
    QWidget *m_completionView = nullptr;
    QWidget *m_failedView = nullptr;
    QWidget *m_questionView = nullptr;
    QLabel *m_questionText = nullptr;
    QLabel *m_position = nullptr; // "第 n 题，共 m 题" under the question
    AnswerButton *m_answers[3] = {};
    QWidget *m_answerGaps[2] = {};
    AnswerButton *m_retest = nullptr;
    int m_questionNumber = 0; // of the current pass, counted as the questions come
};
