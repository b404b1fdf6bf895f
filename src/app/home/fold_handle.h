#pragma once
#include "gui/tap_area.h"

// The narrow handle between the sidebar and the content: a white rounded box with
// a soft shadow and an arrow that points the way the sidebar will move. The widget
// spans the frame's height: a click anywhere in its column folds.
class FoldHandle : public TapArea
{
    Q_OBJECT
public:
    explicit FoldHandle(QWidget *parent = nullptr);
    void setExpanded(bool expanded);
    // "chevron_left" while the sidebar is out, "chevron_right" while it is in.
    QString iconName() const;
    // The drawn box's height, centred in the column.
    int boxHeight() const;

    // Read as expanded while the sidebar is out.
    void describeState(QAccessible::State &state) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_expanded = true;
};
