#pragma once
#include "gui/tap_area.h"

#include <QPixmap>

// The header bar of the study pages: the banner picture, stretched, and the
// student's round head image at the right, which opens the head menu.
class CommonAppBar
{
public:
    static QWidget *buildExamAppBar(QWidget *parent = nullptr);
};

// The student's head image, clipped to a circle; a click opens the head menu.
// Without the picture it shows a person icon on a tinted disc.
class HeadImage : public TapArea
{
    Q_OBJECT
public:
    HeadImage(QSize size, QWidget *parent = nullptr);
    bool hasPicture() const { return !m_picture.isNull(); }

    // It opens a menu.
    void describeState(QAccessible::State &state) const override { state.hasPopup = true; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
};
