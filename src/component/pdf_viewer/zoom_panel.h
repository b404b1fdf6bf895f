#pragma once
// The small floating panel over a document: a top action (full screen, or leaving
// it), zoom in, the zoom label, zoom out and reset, on a rounded white card. Its
// buttons are Tab stops (a click leaves focus where it was) with Chinese names.
#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;
class ZoomPanelShadow;

struct ZoomPanelStyle
{
    double iconSize = 24; // pixels
    int labelPixelSize = 12;
    int radius = 12;
    int padding = 4;
    double maxZoom = 2.0;
    double minZoom = 1.0;
    QString zoomInTip;
    QString zoomOutTip;
    QString namePrefix; // object names: {prefix}_zoom_in, ..._zoom_label, ...
};

class ZoomPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ZoomPanel(ZoomPanelStyle style, QWidget *parent = nullptr);

    // The top button's icon, tooltip and accessible name.
    void setTopAction(const QString &icon, const QString &tooltip);
    // Tab goes from `before` through the panel's buttons, top to bottom.
    void placeAfterInTabOrder(QWidget *before);
    // The last of its Tab stops.
    QWidget *lastButton() const;
    // The outline toggle shows only for a document that has an outline.
    void setOutlineAvailable(bool available);
    void setOutlineShown(bool shown);
    // Label and the buttons' enabled states for this zoom.
    void setZoom(double zoom);

    // "{percent}%", the zoom times 100 truncated (a hair of tolerance keeps 2.3 at
    // 230 % where binary fractions would give 229 %).
    static QString percentText(double zoom);
    // One step from `zoom` (delta ±0.1) within [1.0, max], kept on whole hundredths
    // so that repeated steps do not drift.
    static double step(double zoom, double delta, double max);

    // The shadow under the card shows and moves with it.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;

signals:
    void topClicked();
    void zoomInClicked();
    void zoomOutClicked();
    void resetClicked();
    void findClicked();
    void outlineClicked();

private:
    QToolButton *button(const QString &name, const QString &icon, const QString &accessibleName,
                        const QString &tooltip);
    QFrame *divider();

    ZoomPanelStyle m_style;
    QToolButton *m_top;
    QToolButton *m_zoomIn;
    QToolButton *m_zoomOut;
    QToolButton *m_reset;
    QToolButton *m_find;
    QToolButton *m_outline;
    QLabel *m_label;
    ZoomPanelShadow *m_shadow = nullptr;
};
