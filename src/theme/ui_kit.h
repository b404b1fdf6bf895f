#pragma once
// The small widget kit every screen builds its plain pieces from: styled text
// labels, filled, outlined and flat buttons, rounded panels and boxes, pills and
// dividing lines. It sits beside the theme because it only puts the theme's colours
// and the adapter's lengths on plain Qt widgets; the extension helpers of the same
// layer, the components and the screens above all reach it. Page-specific controls
// stay with their page.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <optional>

class QFrame;
class QPushButton;

namespace kit {

// ---- Text ----------------------------------------------------------------------

struct TextStyle
{
    int pixelSize = 0;                   // 0: the font's own size
    QColor colour;                       // the palette's text colour; unset: the inherited one
    std::optional<QFont::Weight> weight; // unset: the font's own weight
    QString family;                      // a fresh font of this family; empty: the label's font
    Qt::Alignment alignment;             // none: Qt's default
    bool wrap = false;
    bool plainText = false; // never read as rich text (outside texts)
};

// Centred and wrapping: the texts of messages, states and dialogs.
TextStyle centredText(int pixelSize, const QColor &colour = {});

QLabel *textLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
// The text colour of a label (or any widget that paints WindowText).
void setTextColour(QWidget *widget, const QColor &colour);

// ---- Buttons -------------------------------------------------------------------

// One push button's look: filled (a ground), outlined (a border), or flat (a
// transparent ground); each state's ground and the font, all in one style sheet.
struct ButtonStyle
{
    QColor ground;  // unset: transparent
    QColor text;    // unset: left to the style
    QColor border;  // a 1 px outline; unset: none
    QColor hovered; // the ground under the mouse; unset: no change
    QColor pressed; // the ground while pressed; unset: no change
    int radius = 0;
    std::optional<QMargins> padding; // unset: the style's own
    int fontPixels = 0;              // 0: the button's font
    int fontWeight = 0;              // a CSS weight; 0: the button's font
    QColor disabledText;             // unset: no disabled look of its own
    QColor disabledBorder;
    QColor disabledGround;
};

QString buttonStyleSheet(const ButtonStyle &style);
// Applies the look and the pointing-hand cursor.
void styleButton(QPushButton *button, const ButtonStyle &style);
// A leading Material icon of `pixels` in `colour`.
void setButtonIcon(QPushButton *button, const QString &icon, int pixels, const QColor &colour);

// A rounded button filled with `ground`, text and leading icon in `ink`; lighter
// under the mouse, darker while pressed (the question banks' actions).
void styleFilledButton(QPushButton *button, const QString &text, const QString &icon, const QColor &ground,
                       const QColor &ink);
QPushButton *filledButton(const QString &text, const QString &icon, const QColor &ground, const QColor &ink,
                          QWidget *parent = nullptr);
// A flat text button with a leading icon in `color`, tinted `hoverGround` under the mouse.
void styleTextButton(QPushButton *button, const QString &text, const QString &icon, const QColor &color,
                     const QColor &hoverGround);

// ---- Panels, boxes, pills and lines ----------------------------------------------

// Style sheet of a panel named `objectName`: filled with `ground`, corners rounded to
// `radius`, with a 1 px `border` when one is given. The name selects the panel only,
// so its children keep their looks.
QString panelStyleSheet(const QString &objectName, const QColor &ground, int radius, const QColor &border = {});
QFrame *panel(const QString &objectName, const QColor &ground, int radius, const QColor &border = {},
              QWidget *parent = nullptr);

// A box painted in one colour, with rounded corners (each may be 0).
class RoundedBox : public QWidget
{
    Q_OBJECT
public:
    RoundedBox(const QColor &fill, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft,
               QWidget *parent = nullptr);
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_fill;
    qreal m_radii[4];
};

// A text on a fully rounded ground (badges, tags, totals).
class PillLabel : public QLabel
{
    Q_OBJECT
public:
    PillLabel(const QString &text, const QColor &ground, const QColor &ink, double fontSize, bool bold,
              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_ground;
};

// ---- Scroll bars ---------------------------------------------------------------

// The program's one scroll-bar look: slim rounded handles in `handle` (`hovered`
// under the mouse) over a transparent groove, no arrow buttons, and a transparent
// corner where two bars meet. Set for the whole application; a dark ground passes
// its own handle colours.
QString scrollBarStyleSheet(const QColor &handle, const QColor &hovered);
// How thick those bars are, in pixels.
inline constexpr int kScrollBarExtent = 10;
// The application-wide style sheet: the scroll bars above in the controls' colours.
QString applicationStyleSheet();

// A horizontal line in a box `height` high, white at half opacity (over pictures).
QFrame *lineH(double height = 1, QWidget *parent = nullptr);
// A vertical line in a box `width` wide, in the border colour.
QFrame *lineV(double width = 1, QWidget *parent = nullptr);

} // namespace kit
