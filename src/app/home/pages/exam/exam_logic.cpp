/*
 * Keeps the question list and the highlight, and forwards scroll requests to the list on screen.
 */
#include "exam_logic.h"

void ExamLogic::onInit()
{
    ensureControllers();
}

void ExamLogic::ensureControllers()
{
    // The weak pointers turn null when disposeControllers deletes their objects, so a later call
    // here makes new ones.
    if (!listController) {
        listController = new ItemScrollController;
        listController->setParent(this);
    }
    if (!scrollController) {
        scrollController = new ScrollOffsetController;
        scrollController->setParent(this);
    }
}

void ExamLogic::updateQuestions(QList<Question> list)
{
    questions.assign(std::move(list));
}

void ExamLogic::clearForNewStudent()
{
    highlighted.clear();
    questions.clear();
    emit highlightChanged();
}

void ExamLogic::animateToItem(int index)
{
    // Replacing the whole list drops the earlier highlight, keeping at most one.
    highlighted = {index};
    emit highlightChanged();
    // An index beyond the list only records the highlight.
    if (index >= 0 && index < questions.size() && listController)
        listController->scrollTo(index, kAlignment, kAnimateMs);
}

void ExamLogic::disposeControllers()
{
    delete listController.data();
    delete scrollController.data();
}
