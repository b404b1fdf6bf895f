#pragma once
// The one circular progress indicator. While its value is 0 (unknown) it waits: its
// arc either swells and shrinks as it turns (the launch screen, the document pane)
// or turns at one length (the lists' spinners). With a value it fills clockwise
// from the top over a faint track. It animates only while visible.
#include "theme/ui_theme.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    enum class Motion { Swell, Turn };
    struct Style
    {
        QColor color = UiTheme::controls().ringDefault;
        Motion motion = Motion::Swell;
        qreal minStroke = 2;   // the stroke is at least this wide...
        qreal strokeShare = 0; // ...and this share of the ring's width
        Qt::PenCapStyle cap = Qt::SquareCap;
        qreal inset = 0.5;              // the arc's centre line, in strokes inside the edge
        int trackAlpha = 40;            // the track: the colour at this alpha
        bool trackWhileWaiting = false; // the track also under a waiting arc
        qreal turnSpan = 270;           // Turn: the arc's length in degrees
        int turnMs = 720;               // Turn: one full turn
    };

    explicit ProgressRing(Style style, QWidget *parent = nullptr);

    // 0 (unknown: waits) to 1.
    void setValue(double value);
    double value() const { return m_value; }
    bool isIndeterminate() const { return m_value <= 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Style m_style;
    QVariantAnimation m_animation;
    double m_value = 0;
};
