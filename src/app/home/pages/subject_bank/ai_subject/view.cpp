/*
 * Shows a batch of generated questions as cards, with a switch between two question types and a
 * button that asks for another batch. The page leaves the question data to AISubjectLogic: clicks
 * call its methods, and changes of its observables come back through the bindings made in
 * initState. A new subjects list rebuilds the cards, isLoading and errorMessage choose which of
 * four views is visible, and shownAnswerIds opens or covers answers on the cards already there.
 * The widgets have to exist before the bindings, whose callbacks use them.
 */
#include "view.h"

#include "app/home/features.h"

#include "../bank_widgets.h"
#include "../subject_card.h"
#include "app/home/head/logic.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/first_row_focus.h"
#include "common/app_providers.h"
#include "component/error_view/error_view.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "toolkit/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace subject_bank;

namespace {
} // namespace

AISubjectPage::AISubjectPage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("ai_subject_page"));
}

SidebarTreePtr AISubjectPage::newThis()
{
    return newFeatureEntry(FeatureId::AiBank);
}

void AISubjectPage::initState()
{
    // The header bar asks the registry for its controller.
    Registry::instance().put<HeadLogic>();
    m_logic = Registry::instance().put<AISubjectLogic>();
    // The keyboard starts on the first question card.
    m_firstFocus = new FirstRowFocus(this, [this]() -> QWidget * {
        // Looks the card up at call time, since rebuildCards replaces them all; with no live card
        // the answer is null.
        for (const auto &card : std::as_const(m_cards))
            if (card)
                return card;
        return nullptr;
    });
    const Accent accent = UiTheme::banks().aiBank;

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiTheme::surface());
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(adapter().w(24), adapter().h(16), adapter().w(24), adapter().h(14));
    body->setSpacing(adapter().h(12));
    m_total = totalPill(accent, this);
    body->addWidget(
        headerPanel(QStringLiteral("smart_toy"), QStringLiteral("澄枫AI题库学习"), accent, {m_total}, this));
    body->addWidget(buildTypeSwitch());
    body->addWidget(buildContent(), 1);

    auto *shuffle = kit::filledButton(QStringLiteral("换一换"), QStringLiteral("refresh"), accent.strong,
                                      UiTheme::banks().onBadge, this);
    shuffle->setObjectName(QStringLiteral("shuffle_button"));
    connect(shuffle, &QPushButton::clicked, this, [this] {
        // retryCount keeps its default of 0, so each press gets a fresh pass with one retry of its
        // own. The retry buttons of the error and empty views work the same way.
        if (m_logic)
            m_logic->loadSubjects();
    });
    body->addWidget(shuffle, 0, Qt::AlignHCenter);
    column->addLayout(body, 1);

    AISubjectLogic *logic = m_logic;
    // Bound last: the callbacks use m_total, m_typeButtons, m_content, m_scroll and m_firstFocus,
    // all set above.
    bindNow(logic->total, this,
            [this, logic] { m_total->setText(QStringLiteral("共 %1 题").arg(logic->total.get())); });
    bindNow(logic->currentType, this, [this] { showType(); });
    // Cards first, then the view: showContent ends by telling m_firstFocus that the rows changed,
    // and by then m_cards must hold the new ones.
    bindNow(logic->subjects, this, [this] {
        rebuildCards();
        showContent();
    });
    // These two choose a view without rebuilding, so the existing cards survive a change of the
    // loading state or the message.
    onChange(logic->isLoading, this, [this] { showContent(); });
    onChange(logic->errorMessage, this, [this] { showContent(); });
    onChange(logic->shownAnswerIds, this, [this] { showAnswers(); });
}

QWidget *AISubjectPage::buildTypeSwitch()
{
    const Accent accent = UiTheme::banks().aiBank;
    auto *track = new QFrame(this);
    track->setObjectName(QStringLiteral("type_switch"));
    // The id selector keeps this background and radius on the track; a bare rule would also reach
    // the buttons inside it.
    track->setStyleSheet(QStringLiteral("QFrame#type_switch{background:%1;border-radius:%2px;}")
                             .arg(cssColor(accent.soft))
                             .arg(adapter().w(12)));
    auto *row = new QHBoxLayout(track);
    row->setContentsMargins(adapter().w(5), adapter().h(5), adapter().w(5), adapter().h(5));
    row->setSpacing(adapter().w(6));
    // The order matters: showType takes a button's index plus 1 as its type, which fits because
    // kJobType is 1 and kMajorType is 2. A type with another number, or another order, needs a
    // change there too.
    const QList<std::pair<int, QString>> types = {{AISubjectLogic::kJobType, QStringLiteral("岗位题目")},
                                                  {AISubjectLogic::kMajorType, QStringLiteral("专业题目")}};
    for (const auto &[type, label] : types) {
        auto *button = new QPushButton(label, track);
        button->setObjectName(QStringLiteral("type_tab_%1").arg(type));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(adapter().h(40));
        // Checked while its type is shown: screen readers say which one that is.
        button->setCheckable(true);
        // Copied by name: clang before 16 cannot capture a structured binding.
        connect(button, &QPushButton::clicked, this, [this, kind = type] {
            if (m_logic)
                m_logic->switchType(kind);
            // Needed when the shown type is clicked again: Qt unchecks the button, switchType
            // returns early, and currentType does not change, so no binding would restore the
            // check.
            showType(); // a click toggles the check; the type decides it
        });
        row->addWidget(button, 1);
        m_typeButtons << button;
    }
    return track;
}

QWidget *AISubjectPage::buildContent()
{
    const Accent accent = UiTheme::banks().aiBank;
    QFrame *frame = panel(QStringLiteral("content_panel"), this);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(adapter().w(4), adapter().h(4), adapter().w(4), adapter().h(4));
    // Holds the loading, list, error and empty views. showContent selects them by pointer, so the
    // order in which they are added carries no meaning.
    m_content = new QStackedWidget(frame);
    layout->addWidget(m_content);

    m_loading = new QWidget(m_content);
    m_loading->setObjectName(QStringLiteral("loading_view"));
    auto *loadingRow = new QHBoxLayout(m_loading);
    loadingRow->addStretch(1);
    loadingRow->addWidget(makeSpinner(accent.strong, adapter().icon(28), m_loading));
    auto *loadingText = new QLabel(QStringLiteral("澄枫AI出题中"), m_loading);
    loadingText->setObjectName(QStringLiteral("loading_text"));
    loadingText->setStyleSheet(
        QStringLiteral("color:%1;font-size:%2px;font-weight:600;").arg(cssColor(accent.strong)).arg(adapter().f(17)));
    loadingRow->addSpacing(adapter().w(12));
    loadingRow->addWidget(loadingText);
    loadingRow->addStretch(1);
    m_content->addWidget(m_loading);

    // Stays without a content widget until rebuildCards gives it one.
    m_scroll = new QScrollArea(m_content);
    m_scroll->setObjectName(QStringLiteral("subject_list"));
    styleListArea(m_scroll);
    m_content->addWidget(m_scroll);

    m_error = new ErrorView(accent.strong, m_content);
    connect(m_error, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->loadSubjects();
    });
    m_content->addWidget(m_error);

    m_empty = new StateView(m_content);
    m_empty->setObjectName(QStringLiteral("empty_view"));
    m_empty->setIcon(QStringLiteral("assignment"), UiTheme::banks().muted);
    m_empty->setText(QStringLiteral("暂无题目"), UiTheme::banks().muted);
    m_empty->setAction(QStringLiteral("刷新题目"), QStringLiteral("refresh"), accent.strong, true);
    m_empty->button()->setObjectName(QStringLiteral("refresh_button"));
    connect(m_empty, &StateView::actionClicked, this, [this] {
        if (m_logic)
            m_logic->loadSubjects();
    });
    m_content->addWidget(m_empty);
    return frame;
}

void AISubjectPage::showType()
{
    const Accent accent = UiTheme::banks().aiBank;
    // Without a controller the first type counts as the current one.
    const int current = m_logic ? m_logic->currentType.get() : AISubjectLogic::kJobType;
    for (int i = 0; i < m_typeButtons.size(); ++i) {
        // With current 2, index 0 gives 1 and is drawn plain, while index 1 gives 2 and is drawn
        // selected.
        const bool selected = i + 1 == current;
        QPushButton *button = m_typeButtons[i];
        // Each arg call fills the lowest-numbered markers still left, so the calls must follow the
        // numbering: in the selected style the two colours take %1 and %2, the font size %3, the
        // border colours %4 and %5, and the radius %6.
        button->setStyleSheet(
            selected ? QStringLiteral(
                           "QPushButton{background:%1;color:%2;font-weight:700;font-size:%3px;border:1px solid %4;"
                           "border-bottom:2px solid %5;border-radius:%6px;}")
                           .arg(cssColor(UiTheme::card()), cssColor(accent.strong))
                           .arg(adapter().f(16))
                           .arg(cssColor(UiTheme::banks().typeBorder), cssColor(UiTheme::banks().typeUnderline))
                           .arg(adapter().w(9))
                     : QStringLiteral(
                           "QPushButton{background:transparent;color:%1;font-weight:500;font-size:%2px;border:none;"
                           "border-radius:%3px;}QPushButton:hover{background:%4;}")
                           .arg(cssColor(UiTheme::banks().muted.darker(115)))
                           .arg(adapter().f(16))
                           .arg(adapter().w(9))
                           .arg(cssColor(UiTheme::banks().typeHovered)));
        button->setProperty("selected", selected);
        button->setChecked(selected);
    }
}

// Picks one view by priority: loading, then a non-empty list, then an error, then the empty view.
// Loading comes first because the logic changes subjects and errorMessage while isLoading is still
// true; the spinner therefore stays until the pass ends, and the result appears in one step.
void AISubjectPage::showContent()
{
    if (!m_logic)
        return;
    if (m_logic->isLoading.get()) {
        // Remembers that the next list shown comes from a loading pass. Switching to a cached type
        // does not raise isLoading, so the switch itself does not set this mark.
        m_awaitingBatch = true;
        m_content->setCurrentWidget(m_loading);
    } else if (!m_logic->subjects.isEmpty()) {
        m_content->setCurrentWidget(m_scroll);
        // The count rises only when a loaded batch appears, as && skips the increment otherwise.
        // At 0 the first batch gives 0 > 0 and stays silent while the count becomes 1; the next
        // gives 1 > 0 and is announced.
        if (m_awaitingBatch && m_batchesShown++ > 0)
            announce(this, QStringLiteral("已换一批，共 %1 道题").arg(m_logic->subjects.size()));
        m_awaitingBatch = false;
    } else if (!m_logic->errorMessage.get().isEmpty()) {
        m_error->setMessage(m_logic->errorMessage.get());
        m_content->setCurrentWidget(m_error);
    } else {
        m_content->setCurrentWidget(m_empty);
    }
    // Reported after the view is chosen, so the search for a first card sees the current state.
    m_firstFocus->rowsChanged();
}

// Builds a whole new host widget with its cards and swaps it into the scroll area, rather than
// updating cards in place.
void AISubjectPage::rebuildCards()
{
    const Accent accent = UiTheme::banks().aiBank;
    // No parent here: setWidget below hands it to the scroll area, which deletes the previous
    // host.
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("subject_list_host"));
    host->setStyleSheet(QStringLiteral("QWidget#subject_list_host{background:transparent;}"));
    auto *list = new QVBoxLayout(host);
    list->setContentsMargins(adapter().w(14), adapter().h(12), adapter().w(14), adapter().h(12));
    list->setSpacing(adapter().h(12));
    // m_cards and m_cardIds are parallel lists: entry i of both belongs to the same card, and
    // showAnswers relies on it. Clear and fill them together.
    m_cards.clear();
    m_cardIds.clear();
    const auto &subjects = m_logic->subjects.get();
    for (int i = 0; i < subjects.size(); ++i) {
        const ai_subject::SubjectModel &subject = subjects.at(i);
        // Numbers follow the position in the batch, starting at 1: with the logic's page size of 5
        // they run from 1 to 5 at most, whatever the record ids are.
        auto *card = new SubjectCard(i + 1, subject.title, subject.answer, accent, host);
        // Copied for the lambda, because the reference into the list is not valid once the logic
        // replaces its subjects.
        const qint64 id = subject.id;
        connect(card, &SubjectCard::toggleRequested, this, [this, id] {
            if (m_logic)
                m_logic->toggleAnswer(id);
        });
        list->addWidget(card);
        m_cards << card;
        m_cardIds << id;
    }
    // Takes up the spare height, so a short list keeps its cards at the top.
    list->addStretch(1);
    m_scroll->setWidget(host); // the old list goes with its widget
    if (!m_typeButtons.isEmpty())
        placeTabStopsAfter(m_typeButtons.last(), host); // read after the type switch, before "换一换"
    // New cards need the open state applied. Moving between two cached types leaves shownAnswerIds
    // alone, so an answer opened before is open again on return; a newly received batch clears the
    // set afterwards, which covers them.
    showAnswers();
}

// Sets every live card from the set of open ids, so a click takes effect by way of the logic:
// toggleRequested changes shownAnswerIds, and its binding calls this.
void AISubjectPage::showAnswers()
{
    if (!m_logic)
        return;
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_cards[i])
            m_cards[i]->setAnswerShown(m_logic->shownAnswerIds.contains(m_cardIds[i]));
}
