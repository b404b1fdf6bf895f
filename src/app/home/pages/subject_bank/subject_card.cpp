/*
 * Builds a question card and keeps its visible state, its spoken text and its accessibility events
 * in step. A click on the toggle or a key press does not change the card: both emit
 * toggleRequested, and the receiver answers by calling setAnswerShown. That method restyles the
 * toggle, shows or hides the answer panel, renews the spoken text and then notifies screen
 * readers. The accessible interface reads the same m_shown flag through isAnswerShown.
 */
#include "subject_card.h"

#include "common/app_providers.h"
#include "gui/elided_label.h"
#include "gui/icons.h"
#include "gui/row_keys.h"
#include "theme/theme_util.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace subject_bank {

namespace {

// Shared by the question and the answer, so both wrap at the same size and line height; only the
// colour differs.
ElidedLabel *bodyText(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setMaxLines(100000); // never cut: the whole text wraps
    label->setLineHeight(1.5);
    label->setColor(color);
    QFont font = label->font();
    font.setPixelSize(adapter().f(16));
    label->setFont(font);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

} // namespace

SubjectCard::SubjectCard(int number, const QString &title, const QString &answer, const Accent &accent, QWidget *parent)
    : QFrame(parent), m_accent(accent), m_number(number)
{
    // Called by every card, though the factory is installed once: the static inside the function
    // makes later calls do nothing.
    installSubjectCardAccessibility();
    setObjectName(QStringLiteral("subject_card"));
    setFocusPolicy(Qt::StrongFocus);
    // The sheet is built from the object name, so the name has to be set before this line.
    setStyleSheet(kit::panelStyleSheet(objectName(), UiTheme::card(), adapter().w(12), UiTheme::banks().cardBorder));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(adapter().w(20), adapter().h(16), adapter().w(20), adapter().h(14));
    column->setSpacing(adapter().h(12));

    m_top = new QHBoxLayout;
    m_top->setSpacing(adapter().w(10));
    auto *badge = new kit::PillLabel(QStringLiteral("第 %1 题").arg(number), accent.strong, UiTheme::banks().onBadge,
                                     13, true, this);
    badge->setObjectName(QStringLiteral("subject_number"));
    m_top->addWidget(badge, 0, Qt::AlignVCenter);
    m_top->addStretch(1);
    // The top row now holds the badge at index 0 and the stretch at index 1. Inserting at 1 puts a
    // widget between them and pushes the stretch right.
    m_insertAt = 1;
    column->addLayout(m_top);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(adapter().w(10));
    auto *mark = new IconLabel(QStringLiteral("help_outline"), adapter().icon(22), accent.strong, this);
    mark->setObjectName(QStringLiteral("subject_title_icon"));
    mark->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Aligned to the top so that the icon stays beside the first line when a long question wraps.
    titleRow->addWidget(mark, 0, Qt::AlignTop);
    m_title = bodyText(title, UiTheme::onBackground(), this);
    m_title->setObjectName(QStringLiteral("subject_title"));
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("toggle_answer"));
    connect(m_toggle, &QPushButton::clicked, this, &SubjectCard::toggleRequested);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);

    m_answerPanel = new QFrame(this);
    m_answerPanel->setObjectName(QStringLiteral("answer_panel"));
    m_answerPanel->setStyleSheet(kit::panelStyleSheet(m_answerPanel->objectName(), UiTheme::banks().answerGround,
                                                      adapter().w(10), UiTheme::banks().answerBorder));
    auto *answerColumn = new QVBoxLayout(m_answerPanel);
    answerColumn->setContentsMargins(adapter().w(16), adapter().h(12), adapter().w(16), adapter().h(12));
    answerColumn->setSpacing(adapter().h(6));
    auto *caption = new QHBoxLayout;
    caption->setSpacing(adapter().w(6));
    caption->addWidget(
        new IconLabel(QStringLiteral("check_circle"), adapter().icon(20), UiTheme::banks().answer, m_answerPanel));
    auto *captionText = new QLabel(QStringLiteral("参考答案："), m_answerPanel);
    captionText->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:700;background:transparent;")
                                   .arg(cssColor(UiTheme::banks().answer))
                                   .arg(adapter().f(15)));
    caption->addWidget(captionText);
    caption->addStretch(1);
    answerColumn->addLayout(caption);
    m_answer = bodyText(answer, UiTheme::banks().answerText, m_answerPanel);
    m_answer->setObjectName(QStringLiteral("answer_text"));
    answerColumn->addWidget(m_answer);
    column->addWidget(m_answerPanel);

    m_shown = true; // so that the first call applies the hidden state
    // Has to come last: it uses the toggle, the answer panel and both text labels, and it also
    // gives the card its first accessible name and description.
    setAnswerShown(false);
}

// The index moves on with each call, so widgets keep the order they were added in: the first goes
// in at 1, the second at 2, and the stretch is then at 3.
void SubjectCard::addTopWidget(QWidget *widget)
{
    m_top->insertWidget(m_insertAt++, widget, 0, Qt::AlignVCenter);
}

// Appended behind the stretch, so m_insertAt stays valid and both kinds of widget may be added in
// any order.
void SubjectCard::addTrailingWidget(QWidget *widget)
{
    m_top->addWidget(widget, 0, Qt::AlignVCenter);
}

void SubjectCard::setAnswerShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Stored before describe() and the accessibility event, since both the description and the
    // reported state are read from it.
    m_shown = shown;
    if (shown)
        kit::styleTextButton(m_toggle, QStringLiteral("隐藏答案"), QStringLiteral("visibility_off"),
                             UiTheme::banks().muted, UiTheme::banks().hideHovered);
    else
        kit::styleTextButton(m_toggle, QStringLiteral("显示答案"), QStringLiteral("visibility"), m_accent.strong,
                             m_accent.soft);
    m_answerPanel->setVisible(shown);
    describe();
    // The flags name the states that changed, not their new values, which is why expanded and
    // collapsed are both set. A reader then asks the card's interface for the current ones.
    QAccessibleStateChangeEvent changed(this, [] {
        QAccessible::State state;
        state.expanded = true;
        state.collapsed = true;
        return state;
    }());
    QAccessible::updateAccessibility(&changed);
}

void SubjectCard::describe()
{
    // Read as one entry: its number and question, then the answer once it is shown.
    setAccessibleName(QStringLiteral("第 %1 题：%2").arg(m_number).arg(m_title->text()));
    // While the answer is hidden the description says so instead of giving it away.
    setAccessibleDescription(m_shown ? QStringLiteral("参考答案：%1").arg(m_answer->text())
                                     : QStringLiteral("答案未显示"));
}

void SubjectCard::keyPressEvent(QKeyEvent *event)
{
    if (row_keys::moveFocus(this, event))
        return event->accept();
    const int key = event->key();
    const bool toggles = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Enter on the number pad arrives with the keypad modifier, so that one is ignored. With
    // another modifier, such as Ctrl+Enter, the key goes to the base class.
    if (!toggles || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QFrame::keyPressEvent(event);
    event->accept();
    // A held key is accepted but asks only once; otherwise the answer would flip open and shut
    // with the repeat rate.
    if (!event->isAutoRepeat())
        emit toggleRequested();
}

QString SubjectCard::titleText() const
{
    return m_title->text();
}

QString SubjectCard::answerText() const
{
    return m_answer->text();
}

} // namespace subject_bank
