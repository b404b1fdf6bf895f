#include "sidebar_tree.h"

SidebarTree::SidebarTree(QString iconName, QString label, QWidget *content, QColor tint)
    : name(std::move(label)), icon(std::move(iconName)), page(content), color(tint)
{
}

SidebarTree::SidebarTree(QString iconName, QString label, PageFactory makePage, QColor tint)
    : name(std::move(label)), icon(std::move(iconName)), color(tint), m_makePage(std::move(makePage))
{
}

QWidget *SidebarTree::openPage()
{
    if (!page && m_makePage.make)
        page = std::exchange(m_makePage.make, nullptr)();
    return page;
}

SidebarTree::~SidebarTree()
{
    // The page belongs to its entry, not to whichever tab area showed it last.
    if (page)
        page->deleteLater();
}
