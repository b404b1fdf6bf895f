#pragma once
// The captcha picture: a data URL decoded in place, any other text loaded as an
// image address, and the error icon for an empty, undecodable or unloadable source.
// A click, or Enter or Space while it has focus, asks for a new captcha.
#include "gui/tap_area.h"
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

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
    void load(const QUrl &url);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QString m_source;
    QImage m_image;
    State m_state = State::Error;
    int m_iconSize = 24;
};
