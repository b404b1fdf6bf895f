#pragma once
// Draws "澄枫教育（{examCode}）" in a tilted 5 × 4 grid over an area.
#include "common/app_data.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

class WatermarkPainter
{
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 4;
    static constexpr double kAngle = -0.5; // radians; the text rises to the right
    static constexpr int kFontPixelSize = 24;

    explicit WatermarkPainter(LoginData loginData);

    const LoginData &loginData() const { return m_loginData; }
    static QString text(const QString &examCode);
    static QColor color();

    // Draws the grid over an area of `size` (a copy of the text centred in each cell).
    void paint(QPainter &canvas, const QSizeF &size) const;
    // One copy of the text centred on `centre`, as paint() draws it in each cell.
    void paintCopy(QPainter &canvas, const QPointF &centre) const;
    // What one copy covers around its centre (the turned text's box, antialiasing included).
    QRectF copyBounds() const;
    // True when `old` drew another exam code; otherwise the earlier drawing stands.
    bool shouldRepaint(const WatermarkPainter &old) const;

private:
    LoginData m_loginData;
};
