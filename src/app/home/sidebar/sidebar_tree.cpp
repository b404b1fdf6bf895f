#include "sidebar_tree.h"

SidebarTree::SidebarTree(QString icon, QString name, QWidget *page, QColor color)
    : name(std::move(name)), icon(std::move(icon)), page(page), color(std::move(color))
{
}

SidebarTree::~SidebarTree()
{
    // The page belongs to its entry, not to whichever tab area showed it last.
    if (page)
        page->deleteLater();
}
