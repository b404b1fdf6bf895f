/*
 * Lays the watermark text out once per call, then draws it turned about its own centre, either in
 * every cell of a grid or at a single point. Both ways share the same layout, pen and transform
 * steps, so a single copy matches one in the grid, and the bounds are computed from the same turn.
 */
#include "watermark_painter.h"

#include "theme/ui_theme.h"

#include <QFont>
#include <QPainter>
#include <QStaticText>
#include <QtMath>

WatermarkPainter::WatermarkPainter(LoginData loginData) : m_loginData(std::move(loginData)) { }

QString WatermarkPainter::text(const QString &examCode)
{
    return QStringLiteral("澄枫教育（%1）").arg(examCode);
}

QColor WatermarkPainter::color()
{
    return UiTheme::controls().watermark;
}

namespace {

struct Layout
{
    QFont font;
    QStaticText label;
};

// Laid out once, drawn in every cell.
Layout layout(const QString &text)
{
    Layout l{QFont(QStringLiteral("OPPOSans")), QStaticText(text)};
    l.font.setPixelSize(WatermarkPainter::kFontPixelSize);
    // An exam code containing markup characters is shown literally, not parsed as rich text.
    l.label.setTextFormat(Qt::PlainText);
    l.label.setTextWidth(-1);
    // Lays the text out with this font now, so that size() is right before a painter is involved.
    l.label.prepare(QTransform(), l.font);
    return l;
}

void drawCopy(QPainter &canvas, const Layout &l, const QPointF &centre)
{
    const QSizeF textSize = l.label.size();
    canvas.save();
    // The order matters: move to the centre, turn, then step back by half the text. A 200 by 30
    // label starts at (-100, -15) in the turned axes, so its middle stays on the centre.
    canvas.translate(centre);
    canvas.rotate(qRadiansToDegrees(WatermarkPainter::kAngle));
    canvas.translate(-textSize.width() / 2, -textSize.height() / 2);
    canvas.drawStaticText(QPointF(0, 0), l.label);
    canvas.restore();
}

void prepareCanvas(QPainter &canvas, const Layout &l)
{
    // Must be the font the label was prepared with, or the measured size would no longer centre
    // it.
    canvas.setFont(l.font);
    canvas.setPen(WatermarkPainter::color());
    canvas.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

void WatermarkPainter::paint(QPainter &canvas, const QSizeF &size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const Layout l = layout(text(m_loginData.examCode));
    prepareCanvas(canvas, l);
    // An area of 1000 by 800 gives cells of 200 by 200, the last copy being centred on (900, 700).
    const qreal cellWidth = size.width() / kColumns;
    const qreal cellHeight = size.height() / kRows;
    // Integer steps: accumulating fractions could add a sixth column or fifth row.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            drawCopy(canvas, l, QPointF(column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2));
}

void WatermarkPainter::paintCopy(QPainter &canvas, const QPointF &centre) const
{
    const Layout l = layout(text(m_loginData.examCode));
    prepareCanvas(canvas, l);
    drawCopy(canvas, l, centre);
}

QRectF WatermarkPainter::copyBounds() const
{
    const QSizeF textSize = layout(text(m_loginData.examCode)).label.size();
    constexpr qreal kMargin = 3;
    // Repeats drawCopy()'s turn about the origin. A 200 by 30 label covers about 190 by 122 once
    // turned, and about 196 by 128 with the margin.
    return QTransform()
        .rotate(qRadiansToDegrees(kAngle))
        .mapRect(QRectF(QPointF(-textSize.width() / 2, -textSize.height() / 2), textSize))
        .adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

bool WatermarkPainter::shouldRepaint(const WatermarkPainter &old) const
{
    return old.m_loginData.examCode != m_loginData.examCode;
}
