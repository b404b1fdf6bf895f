/*
 * Paints a turning arc whose length and start angle are both worked out from one endlessly
 * repeated 0 to 1 animation. A new animation value asks for a repaint, and the animation runs only
 * while the widget is shown.
 */
#include "progress_ring.h"

#include <QPainter>
#include <QtMath>

namespace {
// One cycle of the arc (grow, shrink) while it keeps turning.
constexpr int kCycleMs = 1333;
} // namespace

ProgressRing::ProgressRing(QWidget *parent) : QWidget(parent), m_color(Qt::black)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kCycleMs);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setStrokeWidth(qreal width)
{
    m_stroke = width;
    update();
}

void ProgressRing::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressRing::showEvent(QShowEvent *event)
{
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
    const qreal t = m_animation.currentValue().toReal();
    // The arc's length swells from 30° to 270° and back; its start keeps turning.
    const qreal swell = (1 - qCos(t * 2 * M_PI)) / 2;
    const qreal span = 30 + 240 * swell;
    // At t = 0.5 swell is 1, so the arc is 270° long and starts at 270 + 130 = 400°.
    const qreal start = 360 * t * 1.5 + 130 * swell;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // The pen straddles the arc's path, so a 24 pixel widget with stroke 2 gets a box of 22 placed
    // at 1.
    const qreal side = qMin(width(), height()) - m_stroke;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // drawArc() takes sixteenths of a degree, and negative values run clockwise.
    p.drawArc(box, qRound(-start * 16), qRound(-span * 16));
}
