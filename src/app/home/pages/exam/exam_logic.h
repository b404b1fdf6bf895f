#pragma once
// Holder of the interview questions and of the list's position: the teacher's
// "animate" message highlights one question and moves the list to it.
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QList>
#include <QPointer>
#include <QString>

// One interview question.
struct Question
{
    QString title;
    bool operator==(const Question &) const = default;
};

// Scrolls the question list to a row; the list on screen listens to it. Without a
// list on screen a request goes nowhere.
class ItemScrollController : public QObject
{
    Q_OBJECT
public:
    // `alignment`: where the row's top edge comes to stand, as a fraction of the
    // visible height (0 top, 0.5 middle).
    void scrollTo(int index, double alignment, int durationMs) { emit scrollRequested(index, alignment, durationMs); }

signals:
    void scrollRequested(int index, double alignment, int durationMs);
};

// The question list's scroll offset, kept while the list is rebuilt (the picker
// replaces it for a while).
class ScrollOffsetController : public QObject
{
    Q_OBJECT
public:
    int offset = 0;
};

class ExamLogic : public Controller
{
    Q_OBJECT
public:
    static constexpr int kAnimateMs = 300;
    static constexpr double kAlignment = 0.5;

    ObservableList<Question> questions;
    QList<int> highlighted; // at most one position
    QPointer<ItemScrollController> listController;
    QPointer<ScrollOffsetController> scrollController;

    void onInit() override;
    // Makes the two list controllers when they are missing (a page that is built
    // again after an earlier one was disposed gets new ones).
    void ensureControllers();
    void updateQuestions(QList<Question> list);
    // No questions and no highlight: another student logged in.
    void clearForNewStudent();
    // Highlights `index` and, when a row stands there, scrolls it to the middle.
    void animateToItem(int index);
    // The page is gone: its list no longer listens.
    void disposeControllers();

signals:
    void highlightChanged();
};
