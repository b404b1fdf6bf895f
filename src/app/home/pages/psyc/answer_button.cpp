/*
 * A push button that draws itself and grows in height as its text wraps. Layouts ask
 * heightForWidth for the height at a given width, and paintEvent then draws with the same font,
 * padding and text flags, so the measured text fits the painted box. The enter and leave handlers
 * keep the hover flag that paintEvent reads.
 */
#include "answer_button.h"

#include "common/app_providers.h"
#include "gui/enter_press.h"
#include "theme/ui_theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shared by measuring and painting: with different flags the lines would break elsewhere than
// heightForWidth assumed.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

AnswerButton::AnswerButton(QWidget *parent) : QAbstractButton(parent)
{
    QFont f = font();
    f.setPixelSize(adapter().f(16));
    f.setWeight(QFont::Medium);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Keyboard users reach it with Tab (the application's ring shows it); a mouse
    // click leaves no focus behind.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QMargins AnswerButton::padding() const
{
    const int v = adapter().f(14);
    const int h = adapter().f(24);
    return {h, v, h, v};
}

int AnswerButton::radius() const
{
    return adapter().f(10);
}

QSize AnswerButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins m = padding();
    const int textWidth = fm.horizontalAdvance(text());
    // The padding added here is taken off again in heightForWidth, so the height is measured for
    // the text's full unwrapped width.
    return {textWidth + m.left() + m.right(), heightForWidth(textWidth + m.left() + m.right())};
}

QSize AnswerButton::minimumSizeHint() const
{
    const QMargins m = padding();
    return {m.left() + m.right() + QFontMetrics(font()).height() * 2, heightForWidth(width())};
}

int AnswerButton::heightForWidth(int width) const
{
    const QMargins m = padding();
    const int textWidth = qMax(1, width - m.left() - m.right());
    // The 100000 leaves the height practically unlimited, so the bounds show what the wrapped text
    // needs. At scale 1, three lines of 20 pixels need 60 + 28 = 88, while one line needs 48 and
    // gets the minimum of 50.
    const QRect bounds = QFontMetrics(font()).boundingRect(QRect(0, 0, textWidth, 100000), kTextFlags, text());
    return qMax(adapter().h(50), bounds.height() + m.top() + m.bottom());
}

void AnswerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = UiTheme::psychology().answer;
    if (isDown())
        fill = fill.darker(125);
    else if (m_hovered)
        fill = fill.darker(110);
    // Applied after the pressed and hover shades, so a disabled button fades whichever colour was
    // chosen.
    if (!isEnabled())
        fill.setAlpha(110);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius(), radius());
    p.fillPath(box, fill);
    p.setPen(UiTheme::psychology().onAnswer);
    p.setFont(font());
    p.drawText(rect().marginsRemoved(padding()), kTextFlags, text());
}

void AnswerButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void AnswerButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void AnswerButton::keyPressEvent(QKeyEvent *event)
{
    // Keys that enterPresses does not take go to the base class, which handles Space.
    if (!enterPresses(this, event))
        QAbstractButton::keyPressEvent(event);
}
