#pragma once
// The watermark overlay: reads the login record once, then paints the brand name
// with the student's exam code over its whole area. It takes no input: every
// click and wheel event goes to what lies beneath.
#include "common/app_data.h"
#include "watermark_painter.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

class WatermarkWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WatermarkWidget(QWidget *parent = nullptr);

    const std::optional<LoginData> &loginData() const { return m_loginData; }
    // How often the grid has been drawn into the cached picture.
    int renderCount() const { return m_renders; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QCoro::Task<> _initLoginData();

    std::optional<LoginData> m_loginData;
    std::optional<WatermarkPainter> m_painter; // the one that drew m_cache
    QPixmap m_cache;                           // one copy of the text, or the whole grid (see paintEvent)
    QSizeF m_cacheCell;
    int m_renders = 0;
};
