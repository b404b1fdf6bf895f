/*
 * Keeps the list of open tabs and the index of the shown one; addPage() switches to an open tab
 * with the same name and otherwise appends the entry.
 */
#include "logic.h"

#include "app/home/home_session.h"
#include "app/home/sidebar/logic.h"

void TabBarLogic::onInit()
{
    if (!landingEntry)
        return;
    const SidebarTreePtr landing = landingEntry();
    addTab(landing);
    SidebarLogic::selectName().set(landing->name);
    SidebarLogic::selSidebarTree(landing);
}

void TabBarLogic::addPage(SidebarTreePtr entry)
{
    if (!entry)
        return;
    TabBarLogic *logic = HomeSession::current().tabBar();
    const auto &open = logic->tabs.get();
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open[i]->name == entry->name) {
            logic->currentIndex.set(int(i));
            return;
        }
    }
    logic->addTab(std::move(entry));
}

void TabBarLogic::addTab(SidebarTreePtr entry)
{
    // The entry is appended before the index moves, so the new index is already valid for its
    // observers.
    tabs.append(entry);
    currentIndex.set(int(tabs.size()) - 1);
}
