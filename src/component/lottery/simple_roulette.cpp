/*
 * A click on the painted button reaches press(), which starts the draw coroutine and then reports
 * the press. The coroutine marks the picker as spinning, sleeps, picks one item and hands its id
 * to the selection callback. m_isSpinning decides the busy look, and redraw() carries it to the
 * button, so each change of the flag is followed by a redraw(). Items and callbacks are read at
 * the moment of use, which lets configure() replace them while a draw is running.
 */
#include "simple_roulette.h"

#include "gui/enter_press.h"
#include "gui/focus_rule.h"
#include "gui/icons.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPadX = 32;
constexpr int kPadY = 20;
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 56;
constexpr int kLabelPx = 18;
constexpr int kIconPx = 28;
constexpr int kBusyPx = 24;
constexpr int kBusyStroke = 2;
constexpr int kIconGap = 8;
constexpr int kTurnMs = 1000;

} // namespace

RouletteButton::RouletteButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setText(SimpleRoulette::kIdleLabel);
    // The angle runs from 0 to 360 degrees in one second and, with a loop count of -1, starts over
    // until stopped. Both ends draw the same ring, so the restart does not show.
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(kTurnMs);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toReal();
        update();
    });
}

void RouletteButton::setBusy(bool busy)
{
    // Pressed from the keyboard, it keeps the focus through its busy time (a
    // disabled button would hand it on to the sidebar).
    m_busy = busy;
    setText(busy ? SimpleRoulette::kBusyLabel : SimpleRoulette::kIdleLabel);
    setBusyKeepingFocus(this, busy);
    if (busy)
        m_turn.start();
    else
        m_turn.stop();
    updateGeometry();
    update();
}

QFont RouletteButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(kLabelPx);
    f.setWeight(QFont::Bold); // large text at 18 px: white on the orange face reads at 3:1
    return f;
}

QSize RouletteButton::sizeHint() const
{
    // Measured with labelFont(), the font paintEvent draws with; the widget's own font() would
    // give a different width.
    const QFontMetrics metrics(labelFont());
    // Room for the wider of the two labels, so the button keeps its size.
    const int label = qMax(metrics.horizontalAdvance(SimpleRoulette::kIdleLabel),
                           metrics.horizontalAdvance(SimpleRoulette::kBusyLabel));
    // The larger icon is counted, so the 24 px busy ring fits as well. A label 100 px wide gives
    // 32 + 28 + 8 + 100 + 32 = 200, just the minimum width; a wider one makes the button grow.
    const int width = kPadX + kIconPx + kIconGap + label + kPadX;
    const int height = kPadY + qMax(kIconPx, metrics.height()) + kPadY;
    return {qMax(kMinWidth, width), qMax(kMinHeight, height)};
}

void RouletteButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RouletteButton::keyPressEvent(QKeyEvent *event)
{
    // Keys that enterPresses does not take go on to the base class, which handles the space bar.
    if (!enterPresses(this, event))
        QAbstractButton::keyPressEvent(event);
}

void RouletteButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RouletteButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A raised stadium: a soft shadow under the orange face.
    const QRectF face = QRectF(rect()).adjusted(2, 1, -2, -4);
    // Half the height as corner radius turns both ends into semicircles.
    const qreal radius = face.height() / 2;
    // The outline is filled three times, moved down by 3, 2 and 1 px, so the strip right below the
    // face is covered three times and the outermost once. The 4 px kept free under the face leave
    // room for the largest shift.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(face.translated(0, i), radius, radius);
        p.fillPath(shadow, UiTheme::controls().rouletteShadow);
    }
    QPainterPath path;
    path.addRoundedRect(face, radius, radius);
    // Being held down wins over hovering, and a busy button does not light up under the pointer.
    QColor fill = UiTheme::controls().rouletteFace;
    if (isDown())
        fill = fill.darker(112);
    else if (m_hovered && !m_busy)
        fill = fill.lighter(106);
    p.fillPath(path, fill);

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    const int labelWidth = metrics.horizontalAdvance(text());
    // Mark and label are centred as one group: when idle, a 100 px label makes 28 + 8 + 100 = 136,
    // so the icon starts 68 px left of the centre.
    const int lead = m_busy ? kBusyPx : kIconPx;
    const qreal contentWidth = lead + kIconGap + labelWidth;
    const qreal left = face.center().x() - contentWidth / 2;
    const qreal middle = face.center().y();

    if (m_busy) {
        // The pen straddles the outline it follows, so the ring is inset by half the stroke: 22 px
        // across with a 2 px pen fills the 24 px box exactly.
        const QRectF ring(left + kBusyStroke / 2.0, middle - kBusyPx / 2.0 + kBusyStroke / 2.0, kBusyPx - kBusyStroke,
                          kBusyPx - kBusyStroke);
        QPen pen(UiTheme::controls().rouletteMark, kBusyStroke);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. The minus sign makes the
        // ring turn clockwise, and a span of 270 degrees leaves a quarter open, without which no
        // turning would be seen.
        p.drawArc(ring, int(-m_angle * 16), 270 * 16);
    } else {
        p.setFont(MaterialIcons::font(kIconPx));
        p.setPen(UiTheme::controls().rouletteMark);
        p.drawText(QRectF(left, middle - kIconPx / 2.0, kIconPx, kIconPx), Qt::AlignCenter,
                   MaterialIcons::glyph(QStringLiteral("autorenew")));
    }
    // The idle branch leaves the icon font on the painter, so the label's font has to be set after
    // it.
    p.setFont(font);
    p.setPen(UiTheme::controls().rouletteMark);
    p.drawText(QRectF(left + lead + kIconGap, face.top(), labelWidth + 1, face.height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

SimpleRoulette::SimpleRoulette(QList<json> items, OnSelected onSelected, OnPressed onPressed, QWidget *parent)
    : QWidget(parent), m_random(QRandomGenerator::securelySeeded()), m_button(new RouletteButton(this))
{
    setObjectName(QStringLiteral("roulette"));
    m_button->setObjectName(QStringLiteral("roulette_button"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &SimpleRoulette::press);
    configure(std::move(items), std::move(onSelected), std::move(onPressed));
    redraw();
}

void SimpleRoulette::configure(QList<json> items, OnSelected onSelected, OnPressed onPressed)
{
    // A draw already under way is not restarted: it picks from the list and reports to the
    // callback that are set here by the time it ends.
    m_items = std::move(items);
    m_onSelected = std::move(onSelected);
    m_onPressed = std::move(onPressed);
}

void SimpleRoulette::press()
{
    if (m_isSpinning)
        return;
    // The coroutine runs at once as far as its sleep, so the picker is already spinning when the
    // press is reported.
    _startRandomSelection();
    // Reported at the press, not at the draw's end. A copy: the screen may redraw.
    const OnPressed pressed = m_onPressed;
    if (pressed)
        pressed();
}

QCoro::Task<> SimpleRoulette::_startRandomSelection()
{
    QPointer<SimpleRoulette> self(this);
    m_isSpinning = true;
    redraw();
    co_await sleep(timings().interview.drawMs);
    // Withdrawn from the screen meanwhile: nothing to report.
    if (!self)
        co_return;
    // Cleared before the check for an empty list, so both ways out bring the button back to idle.
    m_isSpinning = false;
    // With nothing to draw from, the draw ends without a report. Otherwise bounded(n) gives 0 to n
    // - 1, so four items give an index from 0 to 3.
    if (m_items.isEmpty()) {
        redraw();
        co_return;
    }
    // The items of the configuration as it is now (the screen may have redrawn it).
    const json item = m_items.at(qsizetype(m_random.bounded(quint32(m_items.size()))));
    // The button is idle again before the report, since the picker may be gone once the callback
    // returns.
    redraw();
    // Points into the local copy of the item, which a new list from configure() cannot touch. A
    // null pointer is reported as a JSON null id.
    const json *id = jsonMember(item, "id");
    // A copy: reporting may take the picker off the screen.
    const OnSelected report = m_onSelected;
    if (report)
        report(id ? *id : json(nullptr));
}

void SimpleRoulette::redraw()
{
    m_button->setBusy(m_isSpinning);
}
