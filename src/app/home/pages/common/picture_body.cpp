/*
 * Paints a picture fetched once at construction, or a flat colour when it is null.
 */
#include "picture_body.h"

#include "asset_pixmap.h"

#include <QPainter>

PictureBody::PictureBody(const QString &picture, const QColor &fallback, QWidget *parent)
    : QWidget(parent), m_picture(assetPixmap(picture)), m_fallback(fallback)
{
}

void PictureBody::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(rect(), m_fallback);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Width and height scale independently, so the picture's proportions are not kept.
    p.drawPixmap(rect(), m_picture);
}
