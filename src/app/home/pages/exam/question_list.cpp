/*
 * Shows the exam questions as rows and turns a click or key press on a row into rowTapped with its
 * zero-based index. setQuestions() replaces the whole set of rows when the questions change and
 * then reapplies the highlight held by ExamLogic. Scroll requests come from ExamLogic's list
 * controller, wait one turn of the event loop and end in an animation that drives the vertical
 * scroll bar. The bar writes its position back to ExamLogic's scroll controller, so a list built
 * later on the same logic can start where this one stood.
 */
#include "question_list.h"

#include "app/home/pages/common/asset_pixmap.h"
#include "common/app_providers.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "gui/row_keys.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kQuestionIcon = QStringLiteral(":/assets/images/question_icon.png");

// The toolkit's ease-in-out: cubic (0.42, 0) (0.58, 1).
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

QuestionRow::QuestionRow(int index, const Question &question, QWidget *parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("question_row_%1").arg(index));
    // One stop of the list: Up and Down move between the rows, Enter or Space tap.
    setFocusPolicy(Qt::StrongFocus);
    // The role before the name: naming it already describes it to a listening bridge.
    assignAccessibleRole(this, QAccessible::ListItem);
    // The title goes in last, so a "%1" inside it is not taken for a placeholder. Index 0 is read
    // as question 1.
    setAccessibleName(QStringLiteral("第%1题：%2").arg(index + 1).arg(question.title));
    setCursor(Qt::PointingHandCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, adapter().f(8), 0, adapter().f(8));
    const qreal radius = adapter().getAdaptiveWidth(2);
    // setHighlighted() recolours this outer box only. The inner box keeps its own fill, so the
    // tint shows as a border around it.
    m_box = new kit::RoundedBox(UiTheme::card(), radius, radius, radius, radius, this);
    m_box->setObjectName(QStringLiteral("question_box"));
    outer->addWidget(m_box);
    auto *boxLayout = new QVBoxLayout(m_box);
    const int pad = adapter().f(16);
    boxLayout->setContentsMargins(pad, pad, pad, pad);

    auto *inner = new kit::RoundedBox(UiTheme::interview().questionInner, 0, 0, 0, 0, m_box);
    boxLayout->addWidget(inner);
    auto *line = new QHBoxLayout(inner);
    const int innerPad = adapter().f(8);
    line->setContentsMargins(innerPad, innerPad, innerPad, innerPad);
    line->setSpacing(0);
    auto *icon = new QLabel(inner);
    icon->setObjectName(QStringLiteral("question_icon"));
    const QSize iconSize(adapter().w(24), adapter().h(24));
    icon->setFixedSize(iconSize);
    const QPixmap picture = assetPixmap(kQuestionIcon);
    if (!picture.isNull()) {
        // Twice the logical size at a pixel ratio of 2: a 24 by 24 icon holds 48 by 48 pixels and
        // stays sharp on dense screens.
        QPixmap scaled = picture.scaled(iconSize * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(2.0);
        icon->setPixmap(scaled);
    }
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addSpacing(adapter().w(10));
    m_title = new QLabel(question.title, inner);
    m_title->setObjectName(QStringLiteral("question_title"));
    // Without this QLabel guesses the format, and a title containing tags could be rendered as
    // rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont font = m_title->font();
    font.setPixelSize(adapter().f(16));
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, UiTheme::interview().questionText);
    m_title->setPalette(palette);
    line->addWidget(m_title, 1);
}

void QuestionRow::setHighlighted(bool highlighted)
{
    // Worked out before the fields below are overwritten. A first call with true is silent, false
    // then true is announced, and true repeated by a later redraw is silent again.
    const bool pointedNow = highlighted && !m_highlighted && m_pointerKnown;
    m_highlighted = highlighted;
    m_pointerKnown = true;
    // The teacher's pointer: the pointed row is the selected entry of the list, and
    // a new pointer is heard once.
    setAccessibleSelected(this, highlighted);
    if (pointedNow)
        announce(this, QStringLiteral("教师指向%1").arg(accessibleName()));
    m_box->setFill(highlighted ? UiTheme::interview().questionHighlight : UiTheme::card());
}

void QuestionRow::keyPressEvent(QKeyEvent *event)
{
    if (row_keys::moveFocus(this, event))
        return event->accept();
    const int key = event->key();
    const bool taps = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The keypad's Enter carries KeypadModifier, so that one is allowed. Ctrl+Enter and the like
    // go to the base class.
    if (!taps || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    event->accept();
    // A held key is consumed but taps once, on the first press.
    if (!event->isAutoRepeat())
        emit tapped(m_index);
}

void QuestionRow::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag and so cancels the tap.
    // QWidget's default double-click handler also calls this method, so the second click of a pair
    // counts as a tap too.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void QuestionRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the row, so dragging off it before letting go cancels the tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit tapped(m_index);
}

QuestionList::QuestionList(ExamLogic *logic, QWidget *parent)
    : QScrollArea(parent), m_logic(logic), m_content(new QWidget)
{
    setFocusPolicy(Qt::NoFocus); // its rows take the focus, not the frame
    setObjectName(QStringLiteral("question_list"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("question_list_content"));
    assignAccessibleRole(m_content, QAccessible::List);
    m_content->setAccessibleName(QStringLiteral("试题列表"));
    m_content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays the last item of the column: it keeps a short list at the top, and setQuestions()
    // inserts its rows before it.
    column->addStretch(1);
    setWidget(m_content);
    // setWidget turns the fill on; the card's white shows between the rows.
    m_content->setAutoFillBackground(false);

    m_scroll.setEasingCurve(easeInOut());
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });

    if (m_logic) {
        if (m_logic->listController)
            connect(m_logic->listController, &ItemScrollController::scrollRequested, this,
                    &QuestionList::scrollToIndex);
        // The offset survives a rebuild of the list (the picker stands in for it a while).
        if (ScrollOffsetController *offset = m_logic->scrollController) {
            // Copied now, because the connection below overwrites the stored offset whenever the
            // bar moves.
            const int kept = offset->offset;
            // Deferred because the list has no rows yet, and the scroll bar limits a value to its
            // current range.
            QTimer::singleShot(0, this, [this, kept] { verticalScrollBar()->setValue(kept); });
            connect(verticalScrollBar(), &QScrollBar::valueChanged, offset,
                    [offset](int value) { offset->offset = value; });
        }
    }
}

void QuestionList::setQuestions(const QList<Question> &questions)
{
    // An unchanged list keeps its rows, and with them the focus and the highlight state.
    if (questions == m_questions && m_rows.size() == questions.size())
        return;
    m_questions = questions;
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    const QList<QuestionRow *> old = m_rows;
    m_rows.clear();
    for (int i = 0; i < questions.size(); ++i) {
        auto *r = new QuestionRow(i, questions.at(i), m_content);
        connect(r, &QuestionRow::tapped, this, &QuestionList::rowTapped);
        // The old rows are still in the layout, so the new ones go behind them and before the
        // stretch. With 3 old rows the first new one takes position 3 and pushes the stretch to 4.
        column->insertWidget(old.size() + i, r);
        r->show(); // now, so that the focus can move to it before the old rows go
        m_rows.append(r);
    }
    // A focused row hands the focus to the new row in its place (or the last one).
    for (QuestionRow *r : old) {
        // With focus on row 7 and only 5 new rows, the target is row 4. An empty new list has no
        // row to take it.
        if (!m_rows.isEmpty())
            handOverFocus(r, m_rows.at(qMin(r->index(), int(m_rows.size()) - 1)));
        column->removeWidget(r);
        r->hide();
        // Deferred deletion lets an old row finish its event handler if its own tap led to this
        // rebuild.
        r->deleteLater();
    }
    // New rows do not know the pointer yet, so this first call tints them without an announcement.
    refreshHighlight();
}

void QuestionList::refreshHighlight()
{
    const QList<int> highlighted = m_logic ? m_logic->highlighted : QList<int>();
    for (QuestionRow *r : std::as_const(m_rows))
        r->setHighlighted(highlighted.contains(r->index()));
}

QuestionRow *QuestionList::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

bool QuestionList::isRowBuilt(int index) const
{
    QuestionRow *r = row(index);
    if (!r || !isVisible())
        return false;
    // Row geometry and scroll value share the content's coordinates. At value 1000 with a 600 high
    // viewport the band runs from 750 to 1850; a row from 700 to 760 counts, one from 600 to 740
    // does not.
    const int top = verticalScrollBar()->value() - kCacheExtent;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + kCacheExtent;
    return r->geometry().bottom() >= top && r->geometry().top() <= bottom;
}

int QuestionList::targetOffset(int index, double alignment) const
{
    QuestionRow *r = row(index);
    if (!r)
        return verticalScrollBar()->value();
    // A row top at 900 with alignment 0.5 and a 600 high viewport gives 900 - 300 = 600. The clamp
    // below means rows near either end may stand off the requested place.
    const int target = r->geometry().top() - qRound(alignment * viewport()->height());
    return qBound(verticalScrollBar()->minimum(), target, verticalScrollBar()->maximum());
}

void QuestionList::scrollToIndex(int index, double alignment, int durationMs)
{
    if (!row(index))
        return;
    // After the pending layout, so the rows stand where they will be drawn.
    QTimer::singleShot(0, this, [this, index, alignment, durationMs] {
        // Checked again, since the rows may have been replaced before the timer ran.
        if (!row(index))
            return;
        // targetOffset() reads row geometry, which is stale while a layout is pending.
        m_content->layout()->activate();
        const int target = targetOffset(index, alignment);
        // Already on its way there: a redraw does not start the move over.
        if (isScrolling() && m_scroll.endValue().toInt() == target)
            return;
        m_scroll.stop();
        // A zero or negative duration becomes 1 ms, practically a jump.
        m_scroll.setDuration(qMax(1, durationMs));
        // Starting from the bar's present value lets a new move take over an interrupted one
        // without a leap.
        m_scroll.setStartValue(verticalScrollBar()->value());
        m_scroll.setEndValue(target);
        m_scroll.start();
    });
}
