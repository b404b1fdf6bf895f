#pragma once
// The sidebar: one row per entry; the selected row is filled with the primary
// colour, the icon of the hovered row shakes. Up and Down (Home, End) move the
// focus between the rows; Enter or Space open a row's page as a click does.
#include "gui/tap_area.h"
#include "sidebar_tree.h"

#include <QPointer>
#include <QWidget>

class AnimIcon;
class QLabel;
class SidebarLogic;

class SidebarRow : public TapArea
{
    Q_OBJECT
public:
    SidebarRow(SidebarTreePtr entry, SidebarLogic *logic, int left, QWidget *parent = nullptr);
    const SidebarTreePtr &entry() const { return m_entry; }
    bool isSelected() const;
    AnimIcon *icon() const { return m_icon; }
    QLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void describeState(QAccessible::State &state) const override;
    // Inside the row's outer margin.
    QRect tapRect() const override;

private:
    void redraw();
    SidebarTreePtr m_entry;
    bool m_wasSelected = false;
    QPointer<SidebarLogic> m_logic;
    AnimIcon *m_icon;
    QLabel *m_label;
};

class SidebarPage : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarPage(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The default indent of a row, before its icon.
    static int getLeftSpace();
    QList<SidebarRow *> rows() const { return m_rows; }

private:
    SidebarRow *_text(const SidebarTreePtr &entry, int left = getLeftSpace());
    QPointer<SidebarLogic> m_logic;
    QList<SidebarRow *> m_rows;
};
