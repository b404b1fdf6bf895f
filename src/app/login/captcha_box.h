#pragma once
// The captcha picture: a data URL decoded in place, any other text loaded as an
// image address, and the error icon for an empty, undecodable or unloadable source.
// A click asks for a new captcha.
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

class CaptchaBox : public QWidget
{
    Q_OBJECT
public:
    enum class State { Error, Loading, Image };

    explicit CaptchaBox(QWidget *parent = nullptr);

    void setSource(const QString &source);
    void setIconSize(int px);
    State state() const { return m_state; }
    QImage image() const { return m_image; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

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
