/*
 * Fills the card with a picker, a question list or a waiting message. showCase chooses the case
 * from the values it is given, builds a new content widget only when the case changes, and
 * otherwise hands the new values to the widget already on screen. New content goes into the layout
 * and is shown before retire moves the focus to it and drops the old widget. The case and the
 * pointers to the content, picker and list change together in that one method, so the accessors
 * match what is on screen.
 */
#include "waiting_room.h"

#include "app/home/pages/common/asset_pixmap.h"
#include "common/app_providers.h"
#include "component/lottery/simple_roulette.h"
#include "countdown_logic.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "question_list.h"
#include "theme/ui_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNoQuestions = QStringLiteral(":/assets/images/no_questions_bg.jpg");

// A press of the picker puts the answer countdown back to its full time, not running.
SimpleRoulette::OnPressed backToFullTime(Countdown *countdown)
{
    // The picker keeps this handler, which may outlive the countdown. The QPointer turns null when
    // the countdown is destroyed, and a press then does nothing.
    return [countdown = QPointer<Countdown>(countdown)] {
        if (countdown) {
            countdown->stop();
            countdown->reset();
        }
    };
}

// The picker's items: each unit reduced to its "id" and "name", in order.
QList<json> pickerItems(const QList<json> &units)
{
    QList<json> items;
    for (const json &unit : units) {
        // A missing member becomes a JSON null and the unit is kept, so items and units stay equal
        // in number and order: {"id":7} becomes {"id":7,"name":null}.
        const json *id = jsonMember(unit, "id");
        const json *name = jsonMember(unit, "name");
        items.append(json{{"id", id ? *id : json(nullptr)}, {"name", name ? *name : json(nullptr)}});
    }
    return items;
}

} // namespace

WaitingRoom::WaitingRoom(ExamLogic *examLogic, QWidget *parent) : QWidget(parent), m_examLogic(examLogic)
{
    setObjectName(QStringLiteral("waiting_room"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void WaitingRoom::showCase(const QList<json> &units, const QList<Question> &questions,
                           std::function<void(const json &)> onPicked, Countdown *countdown)
{
    // Units win over questions: 2 units with 5 questions gives Picker, no units with 5 questions
    // gives Questions, and neither gives Waiting.
    const Case wanted = !units.isEmpty() ? Case::Picker : !questions.isEmpty() ? Case::Questions : Case::Waiting;
    // m_case already starts as Waiting, so without m_built a first call that wants Waiting would
    // build nothing.
    if (!m_built || wanted != m_case) {
        const bool first = !m_built;
        QWidget *old = m_content;
        m_content = nullptr;
        // Both are cleared before building and set again only by their own builder, so the test of
        // m_list below is true just when the list is the case shown.
        m_picker = nullptr;
        m_list = nullptr;
        m_case = wanted;
        m_built = true;
        switch (wanted) {
        case Case::Picker:
            m_content = buildPicker(pickerItems(units), std::move(onPicked), countdown);
            break;
        case Case::Questions:
            m_content = buildList();
            break;
        case Case::Waiting:
            m_content = buildWaitingState();
            break;
        }
        layout()->addWidget(m_content);
        // Shown now, not on the layout's queued show: the case and what is on
        // screen change in the same turn, so a click never meets a hidden picker.
        m_content->show();
        retire(old);
        if (wanted == Case::Picker && !first)
            announce(this, kPickerOffered);
        // Forgetting the count lets a list that comes back be announced again, even with as many
        // questions as before.
        if (wanted != Case::Questions)
            m_questionsHeard = 0;
    } else if (wanted == Case::Picker && m_picker) {
        // The case is unchanged, so the picker stays and takes the new items and handlers.
        m_picker->configure(pickerItems(units), std::move(onPicked), backToFullTime(countdown));
    }
    if (m_list) {
        m_list->setQuestions(questions);
        // Questions that arrive are heard once, by count; a redraw says nothing.
        if (questions.size() > m_questionsHeard)
            announce(this, kQuestionsArrived.arg(questions.size()));
        // The count is stored when it falls too: going from 5 to 4 is silent, and a later 5 is
        // announced again.
        m_questionsHeard = questions.size();
    }
}

SimpleRoulette *WaitingRoom::picker() const
{
    return m_picker;
}

QuestionList *WaitingRoom::list() const
{
    return m_list;
}

int WaitingRoom::preferredCardHeight() const
{
    if (m_case != Case::Questions)
        return 0;
    // Mirrors buildList: the list's maximum height of 480 plus the margin of 8 above and below.
    // Change both places together.
    return adapter().h(480) + 2 * adapter().f(8);
}

void WaitingRoom::retire(QWidget *old)
{
    if (!old)
        return;
    // Must come before hide(): Qt moves the focus by its own choice when the focused widget is
    // hidden.
    handOverFocus(old, m_content);
    layout()->removeWidget(old);
    old->hide();
    // Later: the picker may be reporting from inside its own handler.
    old->deleteLater();
}

QWidget *WaitingRoom::buildWaitingState()
{
    auto *state = new QWidget(this);
    state->setObjectName(QStringLiteral("waiting_state"));
    state->setAccessibleName(kWaitingText); // named where the focus lands while it waits
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto *picture = new QLabel(state);
    picture->setObjectName(QStringLiteral("waiting_picture"));
    const QSize box(adapter().w(189.78), adapter().h(189.78));
    picture->setFixedSize(box);
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap image = assetPixmap(kNoQuestions);
    if (!image.isNull()) {
        // Twice the box in pixels at a ratio of 2 draws at the box's size with double the detail:
        // a box of 190 takes up to 380 pixels.
        QPixmap scaled = image.scaled(box * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(2.0);
        picture->setPixmap(scaled);
    }
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(adapter().h(20));
    auto *text = new QLabel(kWaitingText, state);
    text->setObjectName(QStringLiteral("waiting_text"));
    text->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(adapter().f(18));
    font.setWeight(QFont::Normal);
    text->setFont(font);
    text->setMinimumHeight(qRound(adapter().f(18) * 1.5));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, UiTheme::interview().waitingText);
    text->setPalette(palette);
    column->addWidget(text, 0, Qt::AlignHCenter);
    // With equal stretches at both ends, this space lifts the picture and text by half its height
    // above the centre.
    column->addSpacing(adapter().h(60));
    column->addStretch(1);
    return state;
}

QWidget *WaitingRoom::buildPicker(QList<json> items, std::function<void(const json &)> onPicked, Countdown *countdown)
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("picker_holder"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(adapter().h(135.22));
    // The holder owns the picker, so retiring the holder removes both, and m_picker then turns
    // null by itself.
    m_picker = new SimpleRoulette(std::move(items), std::move(onPicked), backToFullTime(countdown), holder);
    column->addWidget(m_picker, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return holder;
}

QWidget *WaitingRoom::buildList()
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("list_holder"));
    auto *column = new QVBoxLayout(holder);
    const int side = adapter().f(16);
    const int edge = adapter().f(8);
    column->setContentsMargins(side, edge, side, edge);
    column->setSpacing(0);
    m_list = new QuestionList(m_examLogic, holder);
    m_list->setMaximumHeight(adapter().h(480));
    // Signal to signal: a tapped row's index goes out unchanged as this widget's own rowTapped.
    connect(m_list, &QuestionList::rowTapped, this, &WaitingRoom::rowTapped);
    column->addWidget(m_list);
    return holder;
}
