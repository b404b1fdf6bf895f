#pragma once
// A widget that acts as one button: it keeps its hover and press state for its own
// painting, and a left click released inside its live part emits clicked(). It
// takes focus like a button (Tab, Shift+Tab, a click); Enter, Return and Space
// activate it as a click does. Assistive technology sees it as a button (or the
// role given), with its accessible name and description, and can press it.
// The ring that shows keyboard focus is the application's (focus_ring.h).
#include <QAccessible>
#include <QWidget>

class TapArea : public QWidget
{
    Q_OBJECT
public:
    explicit TapArea(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    // What assistive technology is told this is; a button unless set otherwise.
    void setAccessibleRole(QAccessible::Role role) { m_role = role; }
    QAccessible::Role accessibleRole() const { return m_role; }

    // Emits clicked() as a click would (the keys, and assistive technology's press).
    void activate();

    // Adds the widget's own states (checked, selected, expanded...) to what assistive
    // technology reads; the base adds nothing.
    virtual void describeState(QAccessible::State &state) const { Q_UNUSED(state); }
    // Tells assistive technology that these states changed (after describeState
    // gives the new ones).
    void notifyStateChanged(QAccessible::State changed);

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
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_hovered = false;
    bool m_pressed = false;
    QAccessible::Role m_role = QAccessible::Button;
};
