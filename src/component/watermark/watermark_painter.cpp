/*
 * Draws one exam-code label many times over an area, tilted about the centre of each grid cell.
 * The label and the cell size are worked out once per paint, and an empty area draws nothing.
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

void WatermarkPainter::paint(QPainter &canvas, const QSizeF &size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QFont font(QStringLiteral("OPPOSans"));
    font.setPixelSize(kFontPixelSize);
    // Laid out once, drawn in every cell.
    QStaticText label(text(m_loginData.examCode));
    label.setTextFormat(Qt::PlainText);
    label.setTextWidth(-1);
    // Laying the label out with the drawing font makes size() below measure that font, which the
    // centring relies on.
    label.prepare(QTransform(), font);
    const QSizeF textSize = label.size();

    canvas.setFont(font);
    canvas.setPen(color());
    canvas.setRenderHint(QPainter::TextAntialiasing);
    // An area of 1000 × 800 gives cells of 200 × 200, the first label centred at (100, 100).
    const qreal cellWidth = size.width() / kColumns;
    const qreal cellHeight = size.height() / kRows;
    // Integer steps: accumulating fractions could add a sixth column or fifth row.
    for (int row = 0; row < kRows; ++row) {
        const qreal y = row * cellHeight;
        for (int column = 0; column < kColumns; ++column) {
            const qreal x = column * cellWidth;
            canvas.save();
            // The order matters: move to the cell's centre, turn, then step back by half the text,
            // so the label turns about its own middle. Save and restore keep one cell's transform
            // out of the next.
            canvas.translate(x + cellWidth / 2, y + cellHeight / 2);
            canvas.rotate(qRadiansToDegrees(kAngle));
            canvas.translate(-textSize.width() / 2, -textSize.height() / 2);
            canvas.drawStaticText(QPointF(0, 0), label);
            canvas.restore();
        }
    }
}

// Compares the exam code alone; a change of size is for the caller to notice.
bool WatermarkPainter::shouldRepaint(const WatermarkPainter &old) const
{
    return old.m_loginData.examCode != m_loginData.examCode;
}
