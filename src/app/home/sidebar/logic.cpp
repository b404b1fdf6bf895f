/*
 * Keeps no state of its own: the accessors ask the current home session afresh, and callers get
 * references into that session.
 */
#include "logic.h"

#include "app/home/home_session.h"
#include "toolkit/timings.h"

const QList<SidebarTreePtr> &SidebarLogic::treeList()
{
    return HomeSession::current().entries();
}

Observable<QString> &SidebarLogic::selectName()
{
    return HomeSession::current().selectName;
}

ObservableList<SidebarTreePtr> &SidebarLogic::breadcrumbList()
{
    return HomeSession::current().breadcrumbList;
}

void SidebarLogic::selSidebarTree(SidebarTreePtr entry)
{
    if (!entry)
        return;
    auto &crumbs = breadcrumbList();
    if (!crumbs.isEmpty() && crumbs.get().last()->name == entry->name)
        return;
    crumbs.clear();
    // The breadcrumb is empty until the lookup runs, so a repeated selection within the delay
    // passes the check above and asks again.
    HomeSession::current().lookUpBreadcrumbLater(std::move(entry), timings().home.breadcrumbDelayMs);
}

bool SidebarLogic::findSidebarTree(const SidebarTreePtr &entry, const QList<SidebarTreePtr> &list)
{
    if (!entry)
        return false;
    for (const SidebarTreePtr &candidate : list) {
        if (candidate && candidate->name == entry->name) {
            // Adds the list's own object, which may differ from `entry`, as only the names are
            // compared.
            breadcrumbList().append(candidate);
            return true;
        }
    }
    return false;
}
