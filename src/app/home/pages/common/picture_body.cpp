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
    // Scaled once per size: a paint behind a child (the document pane's pages, its
    // panel) then copies the part it needs instead of scaling the whole picture again.
    const QSize size = this->size() * devicePixelRatioF();
    if (m_scaled.size() != size) {
        m_scaled = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    p.drawPixmap(0, 0, m_scaled);
}
