#include "ex_anim.h"

#include "gui/icons.h"
#include "toolkit/timings.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <cmath>

namespace {

// Holds one child and shifts it sideways by `offset` while fading it in.
class FadeInMoveX : public QWidget
{
public:
    // The wrapper takes over the child as its own and passes on its size policy and hints, so a
    // layout treats it like the child itself.
    FadeInMoveX(QWidget *child, int durationMs) : m_child(child), m_duration(durationMs)
    {
        child->setParent(this);
        setSizePolicy(child->sizePolicy());
    }
    QSize sizeHint() const override { return m_child->sizeHint(); }
    QSize minimumSizeHint() const override { return m_child->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void showEvent(QShowEvent *) override
    {
        // Hiding and showing again does not replay the fade.
        if (m_started)
            return;
        m_started = true;
        auto *effect = new QGraphicsOpacityEffect(m_child);
        effect->setOpacity(0);
        m_child->setGraphicsEffect(effect);
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(m_duration);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant &v) {
            const double t = v.toDouble();
            effect->setOpacity(t);
            // At a value of 0.5 the child is half opaque and 8 px left of its place; at 1 the
            // offset is 0.
            m_offset = -16.0 * (1.0 - t);
            place();
        });
        connect(animation, &QVariantAnimation::finished, this, [this] {
            // Clearing the effect deletes it, so this waits for the end, after the last step that
            // uses it. The child is then painted directly again.
            m_child->setGraphicsEffect(nullptr);
            m_offset = 0;
            place();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

private:
    void place() { m_child->setGeometry(QRect(QPoint(qRound(m_offset), 0), size())); }
    QWidget *m_child;
    int m_duration;
    double m_offset = -16;
    bool m_started = false;
};

} // namespace

QWidget *toFadeInWithMoveX(QWidget *child, int durationMs)
{
    return new FadeInMoveX(child, durationMs);
}

AnimIcon::AnimIcon(const QString &name, qreal pixelSize, const QColor &color, QWidget *parent)
    : QWidget(parent), m_name(name), m_size(pixelSize), m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // At least 1 px, plus one spare pixel on each side for the sideways shake.
    const int side = qMax(1, qRound(pixelSize));
    setFixedSize(side + 2, side + 2);
}

void AnimIcon::setIcon(const QString &name)
{
    m_name = name;
    update();
}

void AnimIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize AnimIcon::sizeHint() const
{
    const int side = qMax(1, qRound(m_size));
    return {side + 2, side + 2};
}

void AnimIcon::toRotate(bool active, int durationMs)
{
    // The animation deletes itself once stopped, and the QPointer then becomes null instead of
    // dangling.
    if (m_turn)
        m_turn->stop();
    // Turning off jumps straight back to 0°. Turning on starts from 0° and leaves the icon at 180°
    // when done.
    if (!active) {
        m_rotation = 0;
        update();
        return;
    }
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(durationMs);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(180.0);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_rotation = v.toDouble();
        update();
    });
    m_turn->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimIcon::toJump(bool active)
{
    if (!active) {
        if (m_jump)
            m_jump->stop();
        // A shake can stop at any angle, so both values are reset to leave the icon upright and
        // centred.
        m_rotation = 0;
        m_offsetX = 0;
        update();
        return;
    }
    // Repeated calls leave a running shake alone, so it does not jerk back to its start.
    if (isJumping())
        return;
    m_jump = new QVariantAnimation(this);
    m_jump->setDuration(125); // 8 shakes a second
    m_jump->setStartValue(0.0);
    // The sine is 0 at both ends of a full period, so the endless loop joins without a jump. A
    // quarter of the way through it is 1, giving 5° and 1 px.
    m_jump->setEndValue(2 * M_PI);
    m_jump->setLoopCount(-1);
    connect(m_jump, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double s = std::sin(v.toDouble());
        m_rotation = s * 5.0;
        m_offsetX = s * 1.0;
        update();
    });
    m_jump->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The origin moves to the widget's centre first, so the rotation turns the glyph about its
    // middle.
    p.translate(width() / 2.0 + m_offsetX, height() / 2.0);
    p.rotate(m_rotation);
    p.setFont(MaterialIcons::font(m_size, m_name));
    p.setPen(m_color);
    const qreal half = m_size / 2.0;
    p.drawText(QRectF(-half, -half, m_size, m_size), Qt::AlignCenter, MaterialIcons::glyph(m_name));
}

// Starts open at full width, without an animation. The animation object is a member and is reused
// for every fold.
AccordionX::AccordionX(QWidget *child, double width, std::function<void()> onEnd, QWidget *parent)
    : QWidget(parent), m_child(child), m_width(width), m_onEnd(std::move(onEnd))
{
    child->setParent(this);
    setFixedWidth(qRound(width));
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setFixedWidth(v.toInt()); });
    // Stopping an animation early to give it a new target does not emit finished, so the callback
    // runs only for a fold that reaches its end.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_onEnd)
            m_onEnd();
    });
}

QSize AccordionX::sizeHint() const
{
    return {width(), m_child->sizeHint().height()};
}

void AccordionX::setOpen(bool visible)
{
    m_open = visible;
    animateTo(visible ? qRound(m_width) : 0);
}

// While closed, the width is only stored and used at the next opening.
void AccordionX::setTargetWidth(double width)
{
    m_width = width;
    if (m_open)
        animateTo(qRound(width));
}

bool AccordionX::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void AccordionX::animateTo(int target)
{
    // A new target animates from wherever the box is now.
    m_animation.stop();
    m_animation.setDuration(timings().home.foldMs);
    // If a 200 px box is reopened while folding at 120 px, it grows from 120 to 200, taking the
    // full fold time.
    m_animation.setStartValue(width());
    m_animation.setEndValue(target);
    m_animation.start();
}

// With a full width of 200 and the box at 80, the child stays 200 wide and its right 120 px are
// cut off, so its content does not reflow. A box still wider than a newly reduced width is filled
// completely.
void AccordionX::resizeEvent(QResizeEvent *)
{
    // The child keeps its full width; the box clips it while narrower.
    m_child->setGeometry(0, 0, qMax(qRound(m_width), width()), height());
}
