#pragma once
// An indeterminate circular progress indicator: an arc that grows, shrinks and turns.
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressRing(QWidget *parent = nullptr);
    void setStrokeWidth(qreal width);
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_animation;
    qreal m_stroke = 2;
    QColor m_color;
};
