#pragma once
// The window's frame after login: the foldable sidebar, the fold handle, a
// dividing line and the content area with the tabs, and the watermark over all.
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AccordionX;
class FoldHandle;
class SidebarPage;
class TabBarPage;
class WatermarkWidget;

class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    // The student's one sidebar (HomeSession), shared by every build of the frame.
    // The frame on screen holds it; a frame that goes away hands it back.
    static SidebarPage *sidebarPage();

    // Folds the sidebar in or out and gives the window its matching size.
    QCoro::Task<> _toggleSidebar();

    AccordionX *sidebarSlot() const { return m_slot; }
    FoldHandle *foldHandle() const { return m_handle; }
    TabBarPage *tabBarPage() const { return m_tabs; }
    WatermarkWidget *watermark() const { return m_watermark; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *body();
    void adoptSidebar();

    QWidget *m_body = nullptr;
    QWidget *m_sidebarHolder = nullptr;
    AccordionX *m_slot = nullptr;
    FoldHandle *m_handle = nullptr;
    TabBarPage *m_tabs = nullptr;
    WatermarkWidget *m_watermark = nullptr;
};
