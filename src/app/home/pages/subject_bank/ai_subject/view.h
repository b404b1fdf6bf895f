#pragma once
// The AI question bank screen. It is built, and its controller created (which
// starts the first request), when it is first shown, not when its sidebar entry
// is made.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "logic.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ErrorView;
class FirstRowFocus;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace subject_bank {
class StateView;
class SubjectCard;
} // namespace subject_bank

class AISubjectPage : public LazyPage
{
    Q_OBJECT
public:
    explicit AISubjectPage(QWidget *parent = nullptr);

    // The sidebar entry "澄枫AI题库" with a page of its own.
    static SidebarTreePtr newThis();

    AISubjectLogic *logic() const { return m_logic; }

private:
    void initState() override;
    QWidget *buildTypeSwitch();
    QWidget *buildContent();
    void showType();
    void showContent();
    void rebuildCards();
    void showAnswers();

    QPointer<AISubjectLogic> m_logic;
    QList<QPushButton *> m_typeButtons;
    QLabel *m_total = nullptr;
    QStackedWidget *m_content = nullptr;
    QWidget *m_loading = nullptr;
    QScrollArea *m_scroll = nullptr;
    ErrorView *m_error = nullptr;
    subject_bank::StateView *m_empty = nullptr;
    QList<QPointer<subject_bank::SubjectCard>> m_cards;
    FirstRowFocus *m_firstFocus = nullptr;
    bool m_awaitingBatch = false; // a batch is loading: heard when it is shown
    int m_batchesShown = 0;       // the first, as the page opens, is read where it stands
    QList<qint64> m_cardIds;
};
