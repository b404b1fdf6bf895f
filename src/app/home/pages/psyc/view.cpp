/*
 * Shows the psychology questionnaire over a background picture and passes the student's presses to
 * PsychologyLogic. initState stacks four views in a scroll area and subscribes to the controller's
 * observables; after that a press calls the controller, its work changes the observables, and the
 * handlers update the page from them. showCurrentView picks the one view to be seen, showQuestion
 * fills in the texts and showPosition writes the question's place. The running question number is
 * counted here, while the question, the total and the pass flags belong to the controller.
 */
#include "view.h"

#include "app/home/features.h"

#include "answer_button.h"
#include "app/home/head/logic.h"
#include "app/home/head/view.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/asset_pixmap.h"
#include "centred_column.h"
#include "common/app_providers.h"
#include "component/error_view/error_view.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "gui/icons.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kBackground = QStringLiteral(":/assets/images/psy_page_bg.png");
const QString kNote = QStringLiteral("心理测试过程，最好一次性完成，以方便导师准确判断您的测试情况");
// The two tables run in parallel: index i gives the letter shown and submitted, and the question's
// member that holds that answer's text.
const char *const kLetters[] = {"A", "B", "C"};
const char *const kAnswerKeys[] = {"answer_a", "answer_b", "answer_c"};

// A member of the question as display text: strings as they are, other values
// as JSON, absent or null as "".
QString memberText(const json &question, const char *key)
{
    const json *value = jsonMember(question, key);
    if (!value || value->is_null())
        return QString();
    return jsonDisplay(*value);
}

} // namespace

PsychologyPage::PsychologyPage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("psychology_page"));
    setWindowTitle(QStringLiteral("心理测试"));
}

void PsychologyPage::initState()
{
    // Decoded when the page is first shown: the sidebar makes every page at login.
    m_background = assetPixmap(kBackground);
    m_logic = Registry::instance().put<PsychologyLogic>();
    Registry::instance().put<HeadLogic>();
    const ScreenAdapter &a = adapter();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(a.h(12));

    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, a.f(16), 0);
    headRow->addStretch(1);
    auto *head = new HeadImage(QSize(a.w(42), a.h(42)), this);
    head->setObjectName(QStringLiteral("head_image"));
    connect(head, &HeadImage::clicked, this, [] { Registry::instance().put<HeadLogic>()->clickHeadImage(); });
    headRow->addWidget(head);
    column->addLayout(headRow);
    column->addSpacing(a.h(110));

    auto *scroll = new QScrollArea(this);

    scroll->setFocusPolicy(Qt::NoFocus); // its contents take the focus, not the frame
    scroll->setObjectName(QStringLiteral("psy_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area gives its widget the viewport's width, and with no horizontal bar the long
    // texts wrap and the page scrolls downwards only.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *views = new QVBoxLayout(content);
    views->setContentsMargins(0, 0, 0, 0);
    views->setSpacing(0);

    // The four views share one vertical layout, where hidden widgets take no room, so the single
    // visible one starts at the top.
    m_loadingView = new QWidget(content);
    m_loadingView->setObjectName(QStringLiteral("psy_loading"));
    // The focus waits here while the next question loads: a screen reader names it.
    m_loadingView->setAccessibleName(QStringLiteral("正在加载下一题"));
    auto *loadingRow = new QHBoxLayout(m_loadingView);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(new CircularProgress(36, m_loadingView), 0, Qt::AlignHCenter);
    views->addWidget(m_loadingView);

    m_completionView = buildCompletionView(content);
    views->addWidget(m_completionView);

    // "重试" asks again, with the pull's own attempts.
    auto *failed = new ErrorView(UiTheme::psychology().answer, content);
    failed->setObjectName(QStringLiteral("psy_failed"));
    failed->setMessage(QStringLiteral("加载题目失败，请重试"));
    connect(failed, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->loadNextQuestion();
    });
    m_failedView = failed;
    views->addWidget(m_failedView);

    m_questionView = buildQuestionView(content);
    views->addWidget(m_questionView);
    scroll->setWidget(new CentredColumn(content, a.w(1000), QMargins(a.f(24), 0, a.f(24), a.f(24))));
    // This has to follow setWidget, which switches the widget's background filling on.
    scroll->widget()->setAutoFillBackground(false); // the background picture shows through
    column->addWidget(scroll, 1);

    // Subscribed after the views are built, because the handlers use their widgets. These three
    // observables are the ones showCurrentView chooses by.
    for (ObservableBase *source : std::initializer_list<ObservableBase *>{&m_logic->isLoading, &m_logic->passFinished,
                                                                          &m_logic->currentQuestion})
        onChange(*source, this, [this] { showCurrentView(); });
    onChange(m_logic->currentQuestion, this, [this] { showQuestion(); });
    // The controller stores the total before the question, so the number may still be the previous
    // question's here; showQuestion ends with the same call and puts the pair right.
    onChange(m_logic->totalCount, this, [this] { showPosition(); });
    bindNow(m_logic->allPassesFinished, this, [this] { m_retest->setVisible(!m_logic->allPassesFinished()); });
    // onChange reports later changes, so the state the controller already has is shown by hand
    // once. The texts are filled in before the view that holds them is chosen.
    showQuestion();
    showCurrentView();
}

QWidget *PsychologyPage::buildQuestionView(QWidget *parent)
{
    const ScreenAdapter &a = adapter();
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("psy_question"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *card = new QFrame(column);
    card->setObjectName(QStringLiteral("question_card"));
    // The object name has to be set before this line, as the style sheet is built from it.
    card->setStyleSheet(kit::panelStyleSheet(card->objectName(), UiTheme::card(), a.f(10)));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(a.f(10));
    shadow->setOffset(0, a.f(2));
    shadow->setColor(UiTheme::psychology().cardShadow);
    card->setGraphicsEffect(shadow);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(a.f(24), a.f(24), a.f(24), a.f(24));
    m_questionText = kit::textLabel(QString(), kit::centredText(a.f(20)), card);
    m_questionText->setObjectName(QStringLiteral("question_text"));
    QFont questionFont(QStringLiteral("PingFang SC"));
    questionFont.setPixelSize(a.f(20));
    questionFont.setWeight(QFont::DemiBold);
    // Replaces the font that textLabel set up, so it has to come after the label is made.
    m_questionText->setFont(questionFont);
    cardLayout->addWidget(m_questionText);
    layout->addWidget(card);
    // The question's place, in the gap of 60 under the card: the answers stay where
    // they are drawn without it.
    m_position = kit::textLabel(QString(), kit::centredText(a.text(14)), column);
    m_position->setObjectName(QStringLiteral("question_position"));
    // A fixed height keeps the gap in place even when showPosition clears the text.
    m_position->setFixedHeight(a.h(60));
    kit::setTextColour(m_position, UiTheme::psychology().note);
    layout->addWidget(m_position);

    for (int i = 0; i < 3; ++i) {
        auto *button = new AnswerButton(column);
        button->setObjectName(QStringLiteral("answer_%1").arg(QLatin1String(kLetters[i])));
        const QString letter = QLatin1String(kLetters[i]);
        connect(button, &QAbstractButton::clicked, this, [this, letter] {
            if (m_logic)
                m_logic->submitAnswer(letter);
        });
        m_answers[i] = button;
        layout->addWidget(button);
        if (i < 2) {
            // The gaps are widgets rather than layout spacing so that showQuestion can hide each
            // one together with the answer above it. The last answer has none, hence two gaps for
            // three buttons.
            auto *gap = new QWidget(column);
            gap->setFixedHeight(a.h(40));
            m_answerGaps[i] = gap;
            layout->addWidget(gap);
        }
    }
    layout->addSpacing(a.h(100));

    auto *note = kit::textLabel(kNote, kit::centredText(a.f(16)), column);
    note->setObjectName(QStringLiteral("psy_note"));
    QFont noteFont = note->font();
    noteFont.setItalic(true);
    note->setFont(noteFont);
    kit::setTextColour(note, UiTheme::psychology().note);
    layout->addWidget(note);
    return column;
}

QWidget *PsychologyPage::buildCompletionView(QWidget *parent)
{
    const ScreenAdapter &a = adapter();
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("psy_finished"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *icon = new IconLabel(QStringLiteral("check_circle_outline"), a.icon(80), UiTheme::psychology().done, view);
    icon->setObjectName(QStringLiteral("psy_finished_icon"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(a.h(20));
    auto *title = kit::textLabel(QStringLiteral("测试完成！"), kit::centredText(a.f(24)), view);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(a.h(10));
    auto *thanks = kit::textLabel(QStringLiteral("感谢您完成本次心理测试"), kit::centredText(a.f(16)), view);
    kit::setTextColour(thanks, UiTheme::psychology().note);
    layout->addWidget(thanks);
    layout->addSpacing(a.h(180));
    m_retest = new AnswerButton(view);
    m_retest->setObjectName(QStringLiteral("retest"));
    m_retest->setText(QStringLiteral("再测一次"));
    // resetTest clears the current question, which makes showQuestion set the number back to 0;
    // the new pass then counts from 1.
    connect(m_retest, &QAbstractButton::clicked, this, [this] {
        if (m_logic)
            m_logic->resetTest();
    });
    // Centred at its own width, unlike the answer buttons, which are added without an alignment
    // and fill the column.
    layout->addWidget(m_retest, 0, Qt::AlignHCenter);
    return view;
}

void PsychologyPage::showCurrentView()
{
    if (!m_logic)
        return;
    // The order of the tests matters. Loading comes first because the old question is still stored
    // while the next is fetched. A finished pass comes before the question because the pass's last
    // question is not cleared. The failure view needs a null question with no fetch running: when
    // a fetch fails after an answer, the answered question is still there and its view comes back.
    QWidget *current = m_questionView;
    if (m_logic->isLoading())
        current = m_loadingView;
    else if (m_logic->passFinished())
        current = m_completionView;
    else if (m_logic->currentQuestion().is_null())
        current = m_failedView;
    // An answer pressed from the keyboard hides its view while the next question
    // loads: the focus goes with the view shown next (the loading view, then the
    // next question's first answer), never through another control.
    const bool finishedNow = current == m_completionView && !m_completionView->isVisible() && isVisible();
    // finishedNow is worked out before this call, which makes the completion view visible. Later
    // calls find it visible already, so the end of a pass is announced once, and not at all while
    // the page itself is hidden.
    showOnly({m_loadingView, m_completionView, m_failedView, m_questionView}, current);
    if (finishedNow)
        announce(this, QStringLiteral("测试完成！"));
}

// Each call with a question adds one to the number, so this may run only once per question;
// calling it just to refresh the texts would count the same question twice. To rewrite the place
// alone, use showPosition.
void PsychologyPage::showQuestion()
{
    if (!m_logic)
        return;
    const json &question = m_logic->currentQuestion();
    // The questions of a pass are counted as they come; the service may say how
    // many the pass has.
    if (question.is_null() || m_logic->passFinished())
        m_questionNumber = 0;
    else
        ++m_questionNumber;
    m_questionText->setText(memberText(question, "question"));
    for (int i = 0; i < 3; ++i) {
        const QString answer = memberText(question, kAnswerKeys[i]);
        // Both values go into one arg call, so a "%1" inside the answer's text is left as it is.
        // With the answer "Often" the first button reads "A. Often".
        m_answers[i]->setText(QStringLiteral("%1. %2").arg(QLatin1String(kLetters[i]), answer));
        // A question may have fewer than three answers: a button without text is hidden, so its
        // letter cannot be submitted.
        m_answers[i]->setVisible(!answer.isEmpty());
        if (i < 2)
            m_answerGaps[i]->setVisible(!answer.isEmpty());
    }
    // Comes last because it builds the accessible names from the number and question text set
    // above.
    showPosition();
}

void PsychologyPage::showPosition()
{
    if (!m_logic)
        return;
    if (m_questionNumber == 0) {
        m_position->clear(); // no question shown
        return;
    }
    // The number is at least 1 here, so a total of 0, meaning unknown, also falls below it.
    // Question 4 with a total of 20 shows both numbers; with a total of 3 or 0 it shows "第 4 题".
    const int total = m_logic->totalCount();
    // A total below the count already reached is not this pass's: the count alone.
    const QString position = total >= m_questionNumber
        ? QStringLiteral("第 %1 题，共 %2 题").arg(m_questionNumber).arg(total)
        : QStringLiteral("第 %1 题").arg(m_questionNumber);
    m_position->setText(position);
    m_questionText->setAccessibleName(QStringLiteral("%1：%2").arg(position, m_questionText->text()));
    // A screen reader on an answer also hears what it answers.
    for (AnswerButton *answer : m_answers)
        answer->setAccessibleDescription(m_questionText->accessibleName());
}

void PsychologyPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture is null until initState has loaded it, and stays so if it cannot be loaded; the
    // plain window colour is painted then.
    if (m_background.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    // Scaled to cover: the picture fills the page and its overflow is cut evenly.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The larger of the two scale factors is used. A picture of 800 × 400 on a page of 1000 × 800
    // has factors 1.25 and 2, so it becomes 1600 × 800 and starts at x = -300, losing 300 pixels
    // on each side.
    const QSizeF scaled = QSizeF(m_background.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    p.drawPixmap(target, m_background, QRectF(m_background.rect()));
}

SidebarTreePtr PsychologyPage::newThis()
{
    return newFeatureEntry(FeatureId::Psychology);
}
