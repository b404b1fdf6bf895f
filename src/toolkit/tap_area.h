#pragma once
// A widget that acts as one button: it keeps its hover and press state for its own
// painting, and a left click released inside its live part emits clicked().
#include <QWidget>

class TapArea : public QWidget
{
    Q_OBJECT
public:
    explicit TapArea(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    // The part that takes presses: the whole widget unless a subclass says less.
    virtual QRect tapRect() const { return rect(); }
    // Hover or press changed; repaints by default.
    virtual void tapStateChanged() { update(); }

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_hovered = false;
    bool m_pressed = false;
};
