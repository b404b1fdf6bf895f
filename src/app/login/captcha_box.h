#pragma once
// The captcha picture: a data URL decoded in place, any other text loaded as an
// image address, and the error icon for an empty, undecodable or unloadable source.
// A click, or Enter or Space while it has focus, asks for a new captcha. An address is
// loaded through the REST client's picture path (capped in size and time); a
// picture over kMaxPictureBytes, however it came, is a broken one.
#include "gui/tap_area.h"
#include <QImage>
#include <QUrl>

#include <qcoro/qcorotask.h>

class CaptchaBox : public TapArea
{
    Q_OBJECT
public:
    enum class State { Error, Loading, Image };

    explicit CaptchaBox(QWidget *parent = nullptr);

    void setSource(const QString &source);
    void setIconSize(int px);
    State state() const { return m_state; }
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void show(const QImage &image);
    QCoro::Task<> load(QUrl url);

    quint64 m_generation = 0; // only the newest source may show
    QString m_source;
    QImage m_image;
    State m_state = State::Error;
    int m_iconSize = 24;
};
