/*
 * Builds the frame as one row of sidebar slot, fold handle, dividing line and tab area, with a
 * watermark laid over it. Two flags of the app state drive the folding: sidebarExpanded sets the
 * slot and the handle, sidebarShow the visibility of the sidebar inside the slot. The fold handle
 * flips the first, clears the second and resizes the window; the slot's callback sets the second
 * again. The sidebar itself belongs to the session, so a frame adopts it when built and when
 * shown, and detaches it on destruction.
 */
#include "view.h"

#include "common/app_providers.h"
#include "component/watermark/watermark_widget.h"
#include "ex/ex_anim.h"
#include "fold_handle.h"
#include "gui/navigator.h"
#include "home_session.h"
#include "logic.h"
#include "sidebar/view.h"
#include "state.h"
#include "tab_bar/view.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "window_resize.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

SidebarPage *HomePage::sidebarPage()
{
    return HomeSession::current().sidebar();
}

HomePage::HomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePage"));
    Registry::instance().put<HomeLogic>();
    m_body = body();
    m_watermark = new WatermarkWidget(this);
    // The watermark covers the whole frame and would otherwise take the clicks meant for the
    // widgets below it.
    m_watermark->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindNow(appState().waterMark, this, [this] { m_watermark->setVisible(appState().waterMark()); });
    m_watermark->raise();
}

HomePage::~HomePage()
{
    // The session's sidebar outlives this frame.
    HomeSession *session = HomeSession::existing();
    SidebarPage *page = session ? session->sidebar() : nullptr;
    // Another frame may have adopted the sidebar already, and then it must stay there. If this
    // frame still holds it, it has to lose its parent here, or Qt would delete it along with the
    // holder.
    if (page && page->parentWidget() == m_sidebarHolder) {
        page->hide();
        page->setParent(nullptr);
    }
}

QWidget *HomePage::body()
{
    auto *scaffold = new QWidget(this);
    scaffold->setObjectName(QStringLiteral("home_body"));
    scaffold->setAutoFillBackground(true);
    QPalette palette = scaffold->palette();
    palette.setColor(QPalette::Window, UiTheme::surface());
    scaffold->setPalette(palette);
    auto *row = new QHBoxLayout(scaffold);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // 1. The sidebar slot: 144 wide while expanded, 0 while folded; the sidebar is
    //    drawn only once the width has settled.
    m_sidebarHolder = new QWidget;
    m_sidebarHolder->setObjectName(QStringLiteral("sidebar_holder"));
    auto *holderLayout = new QVBoxLayout(m_sidebarHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_slot = new AccordionX(
        m_sidebarHolder, adapter().getAdaptiveWidth(144), [] { appState().sidebarShow.set(true); }, scaffold);
    m_slot->setObjectName(QStringLiteral("sidebar_slot"));
    // A frame built while the sidebar is folded starts with a closed slot.
    if (!appState().sidebarExpanded())
        m_slot->setFixedWidth(0);
    adoptSidebar();
    row->addWidget(m_slot);

    // 2. The fold handle: its box vertically centred, its column all a target.
    auto *handleBox = new QWidget(scaffold);
    auto *handleLayout = new QVBoxLayout(handleBox);
    handleLayout->setContentsMargins(0, adapter().f(8), 0, adapter().f(8));
    m_handle = new FoldHandle(handleBox);
    handleLayout->addWidget(m_handle);
    connect(m_handle, &FoldHandle::clicked, this, [this] { _toggleSidebar(); });
    row->addWidget(handleBox);

    // 3. The dividing line.
    row->addWidget(kit::lineV(1, scaffold));

    // 4. The content area with the tabs.
    auto *content = new QWidget(scaffold);
    content->setObjectName(QStringLiteral("home_content"));
    // The content keeps its width whether the sidebar is folded or not; the stretch after it takes
    // what is left of the row.
    content->setFixedWidth(adapter().w(1440));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new TabBarPage(content);
    column->addWidget(m_tabs, 1);
    row->addWidget(content);
    row->addStretch(1);

    // Both widgets follow the flag and not the click, so a change of sidebarExpanded from
    // elsewhere keeps them in step too.
    bindNow(appState().sidebarExpanded, this, [this] {
        const bool expanded = appState().sidebarExpanded();
        m_slot->setOpen(expanded);
        m_handle->setExpanded(expanded);
    });
    bindNow(appState().sidebarShow, this, [this] { m_sidebarHolder->setVisible(appState().sidebarShow()); });
    return scaffold;
}

void HomePage::adoptSidebar()
{
    SidebarPage *page = sidebarPage();
    // Runs on every show, so a sidebar that is already in place is left as it is.
    if (page->parentWidget() == m_sidebarHolder)
        return;
    m_sidebarHolder->layout()->addWidget(page);
    // The destructor of the previous frame hid the sidebar explicitly; adding it to a layout does
    // not undo that.
    page->show();
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Body and watermark overlap, which no layout of this widget arranges, so both are given the
    // full area by hand.
    m_body->setGeometry(rect());
    m_watermark->setGeometry(rect());
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    adoptSidebar();
    // The keyboard starts on the first sidebar entry, unless the focus is already
    // somewhere on the frame or a route above it (a dialog) holds it.
    runLater(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        // Checked when the delayed call runs, because the frame may have been hidden or covered
        // since the show event.
        if (!isVisible() || Navigator::instance().topContent() != this || (focus && isAncestorOf(focus)))
            return;
        const QList<SidebarRow *> rows = sidebarPage()->rows();
        // With the sidebar folded its rows are not visible, and the focus stays where it is.
        if (!rows.isEmpty() && rows.first()->isVisible())
            rows.first()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<> HomePage::_toggleSidebar()
{
    AppState &state = appState();
    // Flipped first: the width below is chosen from the new value.
    state.sidebarExpanded.set(!state.sidebarExpanded());
    state.sidebarShow.set(false);
    // In design units the window is 1600 wide when expanded and 1440 + 10 + 5 = 1455 when folded.
    // The difference of 145 is about the 144 of the sidebar slot.
    const double width = state.sidebarExpanded() ? 1600 : 1440 + 10 + 5;
    const QSize size(qRound(adapter().getAdaptiveWidth(width)), qRound(adapter().getAdaptiveHeight(810)));
    // The slot's animation runs meanwhile and shows the sidebar again at its end.
    co_await resizeWindow(window(), size, timings().home.resizeWaitMs);
}
