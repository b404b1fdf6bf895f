/*
 * Keeps the drawn grid in a pixmap, so ordinary repaints only copy it, and stays blank until the
 * login record has arrived.
 */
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
    // At ratio 2 a 400 × 300 widget gets an 800 × 600 pixmap. The pixmap carries the ratio, so the
    // painter still works in 400 × 300 units.
    const QSize pixels = size() * ratio;
    if (m_cache.isNull() || m_cache.size() != pixels || m_cache.devicePixelRatio() != ratio || !m_painter
        || painter.shouldRepaint(*m_painter)) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::transparent);
        QPainter canvas(&m_cache);
        painter.paint(canvas, QSizeF(size()));
        m_painter = painter;
        ++m_renders;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_cache);
}
