#include "sidebar_tree.h"

SidebarTree::SidebarTree(QString iconName, QString label, QWidget *content, QColor tint)
    : name(std::move(label)), icon(std::move(iconName)), page(content), color(tint)
{
}

SidebarTree::~SidebarTree()
{
    // The page belongs to its entry, not to whichever tab area showed it last.
    if (page)
        page->deleteLater();
}
