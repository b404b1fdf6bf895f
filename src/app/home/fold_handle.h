#pragma once
#include <QWidget>

// The narrow handle between the sidebar and the content: a white rounded box with
// a soft shadow and an arrow that points the way the sidebar will move.
class FoldHandle : public QWidget
{
    Q_OBJECT
public:
    explicit FoldHandle(QWidget *parent = nullptr);
    void setExpanded(bool expanded);
    // "chevron_left" while the sidebar is out, "chevron_right" while it is in.
    QString iconName() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_expanded = true;
    bool m_hovered = false;
    bool m_pressed = false;
};
