#include "ui_kit.h"

#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme_util.h"
#include "ui_theme.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kit {

namespace {

// Walks the outline clockwise from the top edge, one line and one arc per corner. A radius of 0
// gives an empty arc box and so a square corner. Radii are not clamped: two neighbours must fit
// along their shared edge.
QPainterPath roundedPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts angles anticlockwise from three o'clock, so 90 with a sweep of -90 runs clockwise
    // from the top to the right. With right edge 100 and radius 10, the arc box spans 80 to 100
    // and the arc starts at x = 90.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// An unset colour gives no rule at all, so the button keeps its base ground in that state.
QString groundRule(const QString &state, const QColor &ground)
{
    return ground.isValid() ? QStringLiteral("QPushButton:%1{background:%2;}").arg(state, cssColor(ground)) : QString();
}

} // namespace

// ---- Text ----------------------------------------------------------------------

TextStyle centredText(int pixelSize, const QColor &colour)
{
    return {.pixelSize = pixelSize, .colour = colour, .alignment = Qt::AlignCenter, .wrap = true};
}

QLabel *textLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    if (style.plainText)
        label->setTextFormat(Qt::PlainText);
    // The font is assembled on a copy and set once. Naming a family starts from a fresh QFont, so
    // the label's own size and weight are dropped unless the style sets them.
    QFont font = style.family.isEmpty() ? label->font() : QFont(style.family);
    // QFont rejects a pixel size of 0 or less, so 0 must not reach it.
    if (style.pixelSize > 0)
        font.setPixelSize(style.pixelSize);
    if (style.weight)
        font.setWeight(*style.weight);
    label->setFont(font);
    if (style.alignment)
        label->setAlignment(style.alignment);
    if (style.wrap)
        label->setWordWrap(true);
    if (style.colour.isValid())
        setTextColour(label, style.colour);
    return label;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Works on a copy of the widget's palette, so its other colour roles survive.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// ---- Buttons -------------------------------------------------------------------

QString buttonStyleSheet(const ButtonStyle &style)
{
    // Ground and border are written even when unset, as "transparent" and "none", because leaving
    // them out would let the native button look return.
    QString base = QStringLiteral("background:%1;")
                       .arg(style.ground.isValid() ? cssColor(style.ground) : QStringLiteral("transparent"));
    if (style.text.isValid())
        base += QStringLiteral("color:%1;").arg(cssColor(style.text));
    base += style.border.isValid() ? QStringLiteral("border:1px solid %1;").arg(cssColor(style.border))
                                   : QStringLiteral("border:none;");
    base += QStringLiteral("border-radius:%1px;").arg(style.radius);
    if (style.padding) {
        // CSS lists padding as top, right, bottom, left, while QMargins is built as left, top,
        // right, bottom; the arguments follow the CSS order.
        const QMargins &m = *style.padding;
        base +=
            QStringLiteral("padding:%1px %2px %3px %4px;").arg(m.top()).arg(m.right()).arg(m.bottom()).arg(m.left());
    }
    if (style.fontPixels > 0)
        base += QStringLiteral("font-size:%1px;").arg(style.fontPixels);
    if (style.fontWeight > 0)
        base += QStringLiteral("font-weight:%1;").arg(style.fontWeight);
    // A pressed button is normally hovered too, and of two equally specific rules the later one
    // wins, so "pressed" must come after "hover".
    QString sheet = QStringLiteral("QPushButton{%1}").arg(base) + groundRule(QStringLiteral("hover"), style.hovered)
        + groundRule(QStringLiteral("pressed"), style.pressed);
    // Collected separately so that no empty disabled rule is written. It recolours the base
    // outline without creating one: disabledBorder shows only when border is set as well.
    QString disabled;
    if (style.disabledText.isValid())
        disabled += QStringLiteral("color:%1;").arg(cssColor(style.disabledText));
    if (style.disabledBorder.isValid())
        disabled += QStringLiteral("border-color:%1;").arg(cssColor(style.disabledBorder));
    if (style.disabledGround.isValid())
        disabled += QStringLiteral("background:%1;").arg(cssColor(style.disabledGround));
    if (!disabled.isEmpty())
        sheet += QStringLiteral("QPushButton:disabled{%1}").arg(disabled);
    return sheet;
}

void styleButton(QPushButton *button, const ButtonStyle &style)
{
    button->setCursor(Qt::PointingHandCursor);
    // Replaces the button's previous sheet, so restyling leaves no old rules behind.
    button->setStyleSheet(buttonStyleSheet(style));
}

void setButtonIcon(QPushButton *button, const QString &icon, int pixels, const QColor &colour)
{
    button->setIcon(MaterialIcons::icon(icon, pixels, colour));
    // Matches the size the icon was requested at; otherwise the button would use the style's
    // default icon size.
    button->setIconSize(QSize(pixels, pixels));
}

// Works on an existing button too, so text, icon and look can be swapped in place. The state
// grounds derive from `ground` by HSV value: lighter(115) takes a value of 200 to 230, and
// darker(110) takes 220 to 200.
void styleFilledButton(QPushButton *button, const QString &text, const QString &icon, const QColor &ground,
                       const QColor &ink)
{
    button->setText(text);
    setButtonIcon(button, icon, adapter().icon(18), ink);
    styleButton(button,
                {.ground = ground,
                 .text = ink,
                 .hovered = ground.lighter(115),
                 .pressed = ground.darker(110),
                 .radius = adapter().h(20),
                 .padding = QMargins(adapter().w(26), adapter().h(9), adapter().w(26), adapter().h(9)),
                 .fontPixels = adapter().f(15),
                 .fontWeight = 600});
}

// The parent owns the button; without one, the caller must place or delete it.
QPushButton *filledButton(const QString &text, const QString &icon, const QColor &ground, const QColor &ink,
                          QWidget *parent)
{
    auto *button = new QPushButton(parent);
    styleFilledButton(button, text, icon, ground, ink);
    return button;
}

void styleTextButton(QPushButton *button, const QString &text, const QString &icon, const QColor &color,
                     const QColor &hoverGround)
{
    button->setText(text);
    setButtonIcon(button, icon, adapter().icon(18), color);
    styleButton(button,
                {.text = color,
                 .hovered = hoverGround,
                 .radius = adapter().h(8),
                 .padding = QMargins(adapter().w(10), adapter().h(5), adapter().w(10), adapter().h(5)),
                 .fontPixels = adapter().text(14),
                 .fontWeight = 600});
}

// ---- Panels, boxes, pills and lines ----------------------------------------------

QString panelStyleSheet(const QString &objectName, const QColor &ground, int radius, const QColor &border)
{
    // An unset border leaves an empty string in the last placeholder, so the rule simply ends
    // after the radius.
    const QString outline = border.isValid() ? QStringLiteral("border:1px solid %1;").arg(cssColor(border)) : QString();
    return QStringLiteral("#%1{background:%2;border-radius:%3px;%4}")
        .arg(objectName, cssColor(ground))
        .arg(radius)
        .arg(outline);
}

QFrame *panel(const QString &objectName, const QColor &ground, int radius, const QColor &border, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    // Must equal the name in the sheet's selector; renaming the frame later would lose its look.
    frame->setObjectName(objectName);
    frame->setStyleSheet(panelStyleSheet(objectName, ground, radius, border));
    return frame;
}

// The radii are stored clockwise from the top left, the order roundedPath() expects.
RoundedBox::RoundedBox(const QColor &fill, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft,
                       QWidget *parent)
    : QWidget(parent), m_fill(fill), m_radii{topLeft, topRight, bottomRight, bottomLeft}
{
}

void RoundedBox::setFill(const QColor &fill)
{
    // An unchanged colour schedules no repaint.
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the path is filled, so what lies behind the box shows at the rounded corners.
    p.fillPath(roundedPath(QRectF(rect()), m_radii[0], m_radii[1], m_radii[2], m_radii[3]), m_fill);
}

PillLabel::PillLabel(const QString &text, const QColor &ground, const QColor &ink, double fontSize, bool bold,
                     QWidget *parent)
    : QLabel(text, parent), m_ground(ground)
{
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:%1;font-size:%2px;font-weight:%3;padding:%4px %5px;}")
            .arg(cssColor(ink))
            .arg(adapter().text(fontSize))
            .arg(bold ? 700 : 500)
            .arg(qMax(2, adapter().h(4)))
            .arg(adapter().w(12)));
}

void PillLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel paints: a widget takes only one active
        // painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        // Half the height makes both ends full semicircles: a label 24 pixels high gets a radius
        // of 12.
        const qreal radius = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}

QString scrollBarStyleSheet(const QColor &handle, const QColor &hovered)
{
    // The sizes depend on each other: a 10 pixel bar less 2 pixels of margin on both sides leaves
    // a 6 pixel handle, which a 3 pixel radius rounds fully. Changing kScrollBarExtent means
    // revisiting that radius. The 32 pixel minimum keeps the handle easy to grab in long
    // documents.
    return QStringLiteral("QScrollBar{background:transparent;border:none;margin:0;}"
                          "QScrollBar:vertical{width:%3px;} QScrollBar:horizontal{height:%3px;}"
                          "QScrollBar::handle{background:%1;border-radius:3px;margin:2px;}"
                          "QScrollBar::handle:hover{background:%2;}"
                          "QScrollBar::handle:vertical{min-height:32px;} QScrollBar::handle:horizontal{min-width:32px;}"
                          "QScrollBar::add-line,QScrollBar::sub-line{width:0;height:0;border:none;background:none;}"
                          "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"
                          "QAbstractScrollArea::corner{background:transparent;border:none;}")
        .arg(cssColor(handle), cssColor(hovered))
        .arg(kScrollBarExtent);
}

QString applicationStyleSheet()
{
    const ControlColors &colours = UiTheme::controls();
    // Tool tips (a long name cut in a list shows whole in one) in the snack bar's
    // colours, not the platform's pale yellow.
    const ToolColors &tools = UiTheme::tools();
    const QString tip = QStringLiteral("QToolTip{background:%1;color:%2;border:none;border-radius:4px;"
                                       "padding:4px 8px;font-size:%3px;}")
                            .arg(cssColor(tools.snackGround), cssColor(tools.snackText))
                            .arg(adapter().text(13));
    return scrollBarStyleSheet(colours.scrollHandle, colours.scrollHandleHovered) + tip;
}

QFrame *lineH(double height, QWidget *parent)
{
    auto *line = new QFrame(parent);
    // A thin line scaled down to 0 would vanish, so at least one pixel is kept. Only the height is
    // fixed; the layout sets the length.
    line->setFixedHeight(qMax(1, adapter().h(height)));
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(UiTheme::lineOverPicture())));
    return line;
}

QFrame *lineV(double width, QWidget *parent)
{
    auto *line = new QFrame(parent);
    // The same one-pixel floor as lineH(), with the width fixed and the height left to the layout.
    line->setFixedWidth(qMax(1, adapter().w(width)));
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(UiTheme::border())));
    return line;
}

} // namespace kit
