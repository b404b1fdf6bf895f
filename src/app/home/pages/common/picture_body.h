#pragma once
// A study page's body: its picture stretched over the whole area, or a plain
// colour when the picture cannot be loaded.
#include <QColor>
#include <QPixmap>
#include <QWidget>

class PictureBody : public QWidget
{
public:
    PictureBody(const QString &picture, const QColor &fallback, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    QPixmap m_scaled; // at the widget's size
    QColor m_fallback;
};
