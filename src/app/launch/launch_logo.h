#pragma once
// The program's logo: its picture when the program carries one, else a drawn mark.
#include <QImage>
#include <QWidget>

class LaunchLogo : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchLogo(const QString &asset, QWidget *parent = nullptr);
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintMark(QPainter &p, const QRectF &box) const;
    QImage m_picture;
};
