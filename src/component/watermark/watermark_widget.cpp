#include "watermark_widget.h"

#include <QPainter>
#include <QPointer>

WatermarkWidget::WatermarkWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("watermark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    _initLoginData();
}

QCoro::Task<> WatermarkWidget::_initLoginData()
{
    // The widget may be destroyed while the read is awaited; the guarded pointer tells whether the
    // members may still be touched.
    QPointer<WatermarkWidget> self(this);
    const LoginData record = co_await LoginData::read();
    if (!self)
        co_return;
    m_loginData = record;
    update();
}

void WatermarkWidget::paintEvent(QPaintEvent *)
{
    if (!m_loginData)
        return;
    const WatermarkPainter painter(*m_loginData);
    const qreal ratio = devicePixelRatioF();
    // Cells of whole pixels put every copy at the same fraction of a pixel: one copy is
    // drawn into a small picture and stamped in each cell, instead of a picture as
    // large as the window (a first frame after the login fills no such buffer).
    const bool stamped =
        ratio == 1 && width() % WatermarkPainter::kColumns == 0 && height() % WatermarkPainter::kRows == 0;
    const QSizeF cell(qreal(width()) / WatermarkPainter::kColumns, qreal(height()) / WatermarkPainter::kRows);
    const QPointF firstCentre(cell.width() / 2, cell.height() / 2);
    const QRect copyArea = painter.copyBounds().translated(firstCentre).toAlignedRect();
    const QSize pixels = stamped ? copyArea.size() : size() * ratio;
    if (m_cache.isNull() || m_cache.size() != pixels || m_cache.devicePixelRatio() != ratio || !m_painter
        || painter.shouldRepaint(*m_painter) || m_cacheCell != cell) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::transparent);
        QPainter canvas(&m_cache);
        if (stamped)
            painter.paintCopy(canvas, firstCentre - copyArea.topLeft());
        else
            painter.paint(canvas, QSizeF(size()));
        m_painter = painter;
        m_cacheCell = cell;
        ++m_renders;
    }
    QPainter p(this);
    if (!stamped) {
        p.drawPixmap(0, 0, m_cache);
        return;
    }
    const int cellWidth = width() / WatermarkPainter::kColumns, cellHeight = height() / WatermarkPainter::kRows;
    for (int row = 0; row < WatermarkPainter::kRows; ++row)
        for (int column = 0; column < WatermarkPainter::kColumns; ++column)
            p.drawPixmap(copyArea.topLeft() + QPoint(column * cellWidth, row * cellHeight), m_cache);
}
