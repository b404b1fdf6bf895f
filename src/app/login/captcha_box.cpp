#include "captcha_box.h"

#include "gui/icons.h"
#include "logic.h"
#include "theme/ui_theme.h"

#include <QNetworkReply>
#include <QPainter>

namespace {
const QString kDataUrlPrefix = QStringLiteral("data:image/png;base64,");
}

CaptchaBox::CaptchaBox(QWidget *parent) : TapArea(parent)
{
    setToolTip(QStringLiteral("看不清？点击换一张"));
    setAccessibleName(QStringLiteral("刷新验证码"));
    setAccessibleDescription(QStringLiteral("验证码图片，看不清时换一张"));
}

void CaptchaBox::setIconSize(int px)
{
    m_iconSize = px;
    update();
}

void CaptchaBox::setSource(const QString &source)
{
    m_source = source;
    if (m_reply) {
        // Only the newest source may show.
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    if (source.isEmpty()) {
        show(QImage());
    } else if (source.startsWith(kDataUrlPrefix)) {
        show(QImage::fromData(LoginLogic::base64ToImage(source)));
    } else {
        const QUrl url(source);
        if (!url.isValid() || url.isRelative())
            show(QImage());
        else
            load(url);
    }
}

void CaptchaBox::load(const QUrl &url)
{
    m_state = State::Loading;
    m_image = QImage();
    update();
    QNetworkReply *reply = m_network.get(QNetworkRequest(url));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (m_reply != reply)
            return;
        m_reply = nullptr;
        show(reply->error() == QNetworkReply::NoError ? QImage::fromData(reply->readAll()) : QImage());
    });
}

void CaptchaBox::show(const QImage &image)
{
    m_image = image;
    m_state = image.isNull() ? State::Error : State::Image;
    update();
}

void CaptchaBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == State::Image) {
        // Scaled down to fit, never up, and centred.
        QSizeF size = m_image.size();
        if (size.width() > width() || size.height() > height())
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.drawImage(target, m_image);
    } else if (m_state == State::Error) {
        const QPixmap icon =
            MaterialIcons::pixmap(QStringLiteral("error"), m_iconSize, UiTheme::error(), devicePixelRatioF());
        const QSizeF logical = QSizeF(icon.size()) / icon.devicePixelRatio();
        p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), icon);
    }
}
