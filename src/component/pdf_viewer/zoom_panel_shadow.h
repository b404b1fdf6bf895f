#pragma once
// The soft shadow under the zoom panel, a widget of its own just below it: drawn into
// a picture once per size and copied from then on. A graphics effect on the panel
// blurred the panel again at every repaint of the pages under it.
#include <QPixmap>
#include <QWidget>

class ZoomPanelShadow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBlur = 12; // how far the shadow spreads past the card
    static constexpr int kDrop = 2;  // how far down it falls

    ZoomPanelShadow(QColor color, int radius, QWidget *parent);
    // Under `card` (its geometry in the parent): the shadow's own geometry follows,
    // within the parent (what falls outside would not be seen anyway).
    void follow(const QRect &card);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap render(QSize card, qreal ratio) const;

    QColor m_color;
    int m_radius;
    QRect m_whole; // the whole shadow in the parent, past its edges too
    QPixmap m_picture;
};
