/*
 * Stacks the pages of the open tabs and shows the current one, or a text when no tab is open. A
 * change of the controller's tab list or index leads to redraw(), which takes the pages into the
 * stack, hides the others and fits the current one to the area. While the area is hidden redraw()
 * leaves the pages alone, so showEvent() runs it again to catch up.
 */
#include "view.h"

#include "app/home/home_session.h"
#include "logic.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Holds the tab pages; each page fills it.
class PageStack : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The stack has no layout, so its pages are sized by hand, hidden ones included.
    void resizeEvent(QResizeEvent *) override
    {
        for (QObject *child : children())
            if (auto *page = qobject_cast<QWidget *>(child))
                page->setGeometry(rect());
    }
};

} // namespace

TabBarPage::TabBarPage(QWidget *parent)
    : QWidget(parent), m_logic(HomeSession::current().tabBar()), m_empty(new QLabel(this)), m_stack(new PageStack(this))
{
    setObjectName(QStringLiteral("tab_bar_page"));
    m_stack->setObjectName(QStringLiteral("tab_stack"));
    m_empty->setObjectName(QStringLiteral("no_tab"));
    m_empty->setText(QStringLiteral("未选中任何标签"));
    m_empty->setAlignment(Qt::AlignCenter);
    QFont font = m_empty->font();
    font.setPixelSize(24);
    m_empty->setFont(font);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_empty, 1);
    column->addWidget(m_stack, 1);

    bindNow(m_logic->tabs, this, [this] { redraw(); });
    onChange(m_logic->currentIndex, this, [this] { redraw(); });
}

TabBarPage::~TabBarPage()
{
    // The pages outlive this area: another one (or a later build) shows them.
    for (QObject *child : m_stack->children()) {
        if (auto *page = qobject_cast<QWidget *>(child)) {
            page->hide();
            page->setParent(nullptr);
        }
    }
}

QWidget *TabBarPage::currentPage() const
{
    if (!m_logic)
        return nullptr;
    const int index = m_logic->currentIndex();
    // Covers the initial index of -1 as well as an empty list.
    if (index < 0 || index >= m_logic->tabs.size())
        return nullptr;
    return m_logic->tabs.at(index)->openPage();
}

void TabBarPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    redraw();
}

void TabBarPage::redraw()
{
    const bool empty = !m_logic || m_logic->tabs.isEmpty();
    m_empty->setVisible(empty);
    m_stack->setVisible(!empty);
    // A tab area that is not on screen leaves the pages where they are.
    if (empty || !isVisible())
        return;
    QWidget *current = currentPage();
    for (const auto &tab : m_logic->tabs) {
        // Null for a tab that has no page yet; there is nothing to adopt or hide.
        QWidget *page = tab->page;
        if (!page)
            continue;
        if (page->parentWidget() != m_stack)
            page->setParent(m_stack);
        if (page != current)
            page->hide();
    }
    if (current) {
        // A page adopted just now missed earlier resizes of the stack, and setParent() hides a
        // widget, so both geometry and visibility are set here.
        current->setGeometry(m_stack->rect());
        current->show();
        current->raise();
    }
}
