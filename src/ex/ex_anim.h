#pragma once
// The four ready-made animations.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// Wraps `child` so that it fades in from opacity 0 while sliding 16 px from the
// left into place, once, when first shown.
QWidget *toFadeInWithMoveX(QWidget *child, int durationMs = 300);

// An icon glyph that can turn (toRotate) and shake (toJump).
class AnimIcon : public QWidget
{
    Q_OBJECT
public:
    AnimIcon(const QString &name, qreal pixelSize, const QColor &color, QWidget *parent = nullptr);
    void setIcon(const QString &name);
    void setColor(const QColor &color);
    QString iconName() const { return m_name; }
    QColor color() const { return m_color; }

    // Half a turn when active; unchanged otherwise.
    void toRotate(bool active, int durationMs = 300);
    // Shakes 8 times a second (up to 5° and 1 px sideways) while active.
    void toJump(bool active);
    bool isJumping() const { return m_jump && m_jump->state() == QAbstractAnimation::Running; }
    qreal rotation() const { return m_rotation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    qreal m_size;
    QColor m_color;
    qreal m_rotation = 0; // degrees
    qreal m_offsetX = 0;
    QPointer<QVariantAnimation> m_turn;
    QPointer<QVariantAnimation> m_jump;
};

// A box that animates its width to `width` (visible) or 0 over the fold time of
// `timings()`, holding a child of that full width; `onEnd` runs whenever an
// animation ends.
class AccordionX : public QWidget
{
    Q_OBJECT
public:
    AccordionX(QWidget *child, double width, std::function<void()> onEnd, QWidget *parent = nullptr);
    void setOpen(bool visible);
    void setTargetWidth(double width);
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void animateTo(int width);
    QWidget *m_child;
    double m_width;
    bool m_open = true;
    std::function<void()> m_onEnd;
    QVariantAnimation m_animation;
};
