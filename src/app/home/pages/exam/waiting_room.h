#pragma once
// The main card's content, the first case that applies: the random picker while
// question sets are on offer, else the question list, else the waiting state.
#include "common/json.h"
#include "exam_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class Countdown;
class QuestionList;
class SimpleRoulette;

class WaitingRoom : public QWidget
{
    Q_OBJECT
public:
    enum class Case { Picker, Questions, Waiting };

    WaitingRoom(ExamLogic *examLogic, QWidget *parent = nullptr);

    // Shows the case that applies to these values (rebuilding only what changed).
    void showCase(const QList<json> &units, const QList<Question> &questions,
                  std::function<void(const json &)> onPicked, Countdown *countdown);
    Case currentCase() const { return m_case; }
    // The height the card needs for the question list; 0 when the case fills the card.
    int preferredCardHeight() const;

    SimpleRoulette *picker() const;
    QuestionList *list() const;
    // What the card shows now (the picker, the list or the waiting state).
    QWidget *content() const { return m_content; }

    static inline const QString kWaitingText = QStringLiteral("等待教师下发试题");
    // Heard by a screen reader when the picker is offered and when questions arrive.
    static inline const QString kPickerOffered = QStringLiteral("可以随机选题了，请按“开始随机选题”");
    static inline const QString kQuestionsArrived = QStringLiteral("收到 %1 道试题");

signals:
    void rowTapped(int index);

private:
    // Takes `old` off the card once `m_content` stands in its place (the focus moves over first).
    void retire(QWidget *old);
    QWidget *buildWaitingState();
    QWidget *buildPicker(QList<json> items, std::function<void(const json &)> onPicked, Countdown *countdown);
    QWidget *buildList();

    QPointer<ExamLogic> m_examLogic;
    Case m_case = Case::Waiting;
    bool m_built = false;
    qsizetype m_questionsHeard = 0;
    QPointer<QWidget> m_content;
    QPointer<SimpleRoulette> m_picker;
    QPointer<QuestionList> m_list;
};
