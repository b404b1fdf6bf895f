/*
 * Draws a ring whose look depends on one value: above 0 it is a still arc over a track, at 0 a
 * moving arc driven by a looping animation. The animation only supplies a phase from 0 to 1 and
 * asks for repaints; paintEvent turns that phase into angles. setValue and the show and hide
 * events together keep it running only while the ring is both visible and waiting.
 */
#include "progress_ring.h"

#include <QPainter>
#include <QtMath>

namespace {
// One cycle of the swelling arc (grow, shrink) while it keeps turning.
constexpr int kSwellCycleMs = 1333;
} // namespace

ProgressRing::ProgressRing(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(m_style.motion == Motion::Swell ? kSwellCycleMs : m_style.turnMs);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setValue(double value)
{
    m_value = qBound(0.0, value, 1.0);
    // While hidden nothing starts here; showEvent does it later. Starting an animation that
    // already runs has no effect, so repeated zeros do not make the arc jump.
    if (isIndeterminate() && isVisible())
        m_animation.start();
    else if (!isIndeterminate())
        m_animation.stop();
    update();
}

void ProgressRing::showEvent(QShowEvent *event)
{
    if (isIndeterminate())
        m_animation.start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_animation.stop();
    QWidget::hideEvent(event);
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    const qreal stroke = qMax(m_style.minStroke, width() * m_style.strokeShare);
    // The pen is centred on its path: at width 40, stroke 4 and inset 0.5 the side is 36, so the
    // stroke's outer edge just touches the widget's edge.
    const qreal side = qMin(width(), height()) - 2 * m_style.inset * stroke;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor track = m_style.color;
    track.setAlpha(m_style.trackAlpha);
    QPen pen(m_style.color, stroke);
    pen.setCapStyle(m_style.cap);

    if (!isIndeterminate()) {
        p.setPen(QPen(track, stroke));
        p.drawEllipse(box);
        p.setPen(pen);
        // Angles are in sixteenths of a degree and negative ones run clockwise: 0.25 gives -1440,
        // a quarter of the ring.
        p.drawArc(box, 90 * 16, qRound(-m_value * 360 * 16)); // clockwise from the top
        return;
    }
    if (m_style.trackWhileWaiting) {
        p.setPen(QPen(track, stroke));
        p.drawEllipse(box);
    }
    p.setPen(pen);
    const qreal t = m_animation.currentValue().toReal();
    if (m_style.motion == Motion::Turn) {
        p.drawArc(box, qRound(-360 * t) * 16, qRound(m_style.turnSpan * 16));
        return;
    }
    // The arc's length swells from 30° to 270° and back; its start keeps turning.
    const qreal swell = (1 - qCos(t * 2 * M_PI)) / 2;
    // At t = 0.25 the swell is 0.5 and the arc spans 150°.
    const qreal span = 30 + 240 * swell;
    const qreal start = 360 * t * 1.5 + 130 * swell;
    p.drawArc(box, qRound(-start * 16), qRound(-span * 16));
}
