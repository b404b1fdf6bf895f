#pragma once
// The program's logo on the launch screen. Its pixels are compiled into the program
// (generated from assets/images/app_logo.png at build time), so the first frame
// draws them straight from memory.
#include <QImage>
#include <QWidget>

class LaunchLogo : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchLogo(QWidget *parent = nullptr);
    bool hasPicture() const { return !m_picture.isNull(); }
    // The compiled-in picture, sharing its memory.
    static QImage picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
