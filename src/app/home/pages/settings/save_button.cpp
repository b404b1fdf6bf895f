/*
 * A fixed-height button that swaps its text for a turning arc while a save is running. The owner
 * switches this with setBusy, which starts or stops a timer; each tick advances the angle and asks
 * for a repaint, and paintEvent draws either the arc or the text from that state.
 */
#include "save_button.h"

#include "gui/enter_press.h"
#include "gui/focus_rule.h"
#include "theme/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

namespace {

constexpr int kHeight = 48;
constexpr int kRadius = 8;
constexpr int kTextPx = 16;
constexpr int kSpinnerSide = 24;
constexpr int kSpinStepMs = 30;

} // namespace

SaveButton::SaveButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Keyboard users reach it with Tab (the application's ring shows it); a mouse
    // click leaves no focus behind.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setPixelSize(kTextPx);
    setFont(f);
}

void SaveButton::setBusy(bool busy)
{
    // A repeated call with the same value changes nothing, so the timer is not restarted.
    if (m_busy == busy)
        return;
    m_busy = busy;
    // It keeps the focus while it saves (disabled, it would hand it to the sidebar).
    setBusyKeepingFocus(this, busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (busy)
        m_spin.start(kSpinStepMs, this);
    else
        m_spin.stop();
    update();
}

QSize SaveButton::sizeHint() const
{
    // The 48 leaves 24 pixels on either side of the centred text.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 48, kHeight};
}

void SaveButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = UiTheme::primary();
    // Busy outranks pressed and hovered, so the colour stays steady under the mouse while saving.
    if (m_busy)
        fill = fill.lighter(125);
    else if (isDown())
        fill = fill.darker(120);
    else if (m_hovered)
        fill = fill.lighter(110);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, fill);
    if (m_busy) {
        const qreal stroke = 3;
        // Inset by half the pen's width, because the stroke is centred on the path: a 21-pixel
        // square with a 3-pixel pen fills exactly 24.
        const QRectF arc(width() / 2.0 - kSpinnerSide / 2.0 + stroke / 2,
                         height() / 2.0 - kSpinnerSide / 2.0 + stroke / 2, kSpinnerSide - stroke,
                         kSpinnerSide - stroke);
        p.setPen(QPen(UiTheme::tools().onSave, stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise. The minus sign makes the
        // growing angle turn clockwise, and 270 degrees leave a quarter open.
        p.drawArc(arc, -m_angle * 16, 270 * 16);
        return;
    }
    p.setPen(UiTheme::tools().onSave);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void SaveButton::timerEvent(QTimerEvent *event)
{
    // The base class may run timers of its own on this object, so other ids are passed on.
    if (event->timerId() != m_spin.timerId())
        return QAbstractButton::timerEvent(event);
    // Steps of 12 degrees every 30 ms make a turn in 30 ticks, about 0.9 seconds; 348 + 12 wraps
    // to 0.
    m_angle = (m_angle + 12) % 360;
    update();
}

void SaveButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void SaveButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void SaveButton::keyPressEvent(QKeyEvent *event)
{
    if (!enterPresses(this, event))
        QAbstractButton::keyPressEvent(event);
}
