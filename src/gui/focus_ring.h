#pragma once
// Keyboard focus drawn in the theme's colours. One ring follows the focused control
// while the student works from the keyboard: from a key press (Tab, Shift+Tab, a
// shortcut, any key) until the next mouse press, as a browser's :focus-visible.
// Focus handed back by code in that time (a dialog closing) shows it too; a click
// hides it. The platform's dotted focus rectangles are not drawn: item views mark
// their current item in the ring's colour instead. Enter and Return press a focused
// push or tool button, as Space does.
#include <QColor>
#include <QFocusFrame>

class FocusRing : public QFocusFrame
{
    Q_OBJECT
public:
    struct Colors
    {
        QColor ring;
        QColor halo; // a light edge outside the ring: the ring reads on dark grounds too
    };

    // At start-up, with the theme's colours (installAppHooks); a later call only
    // changes the colours.
    static void install(const Colors &colors);
    static const Colors &colors();

    // The ring now (null before install or while nothing has needed one).
    static FocusRing *current();
    // The control the ring is drawn around, or null while it is hidden.
    static QWidget *target();
    // True from a key press to the next mouse press.
    static bool keyboardMode();

    // A control that shows its focus itself (an outlined field) gets no ring.
    static void setOwnFocusLook(QWidget *widget, bool own = true);
    static bool hasOwnFocusLook(const QWidget *widget);

protected:
    // The ring fills the frame Qt keeps around the control (the style's focus-frame
    // margin, 2 pixels): Qt moves it back there whenever anything else moves it.
    void paintEvent(QPaintEvent *event) override;

private:
    FocusRing() = default;
    friend class FocusWatcher;
};
