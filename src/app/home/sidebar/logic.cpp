/*
 * Holds the sidebar's class-wide state in one object, made on first use and dropped by
 * resetClassState(). selSidebarTree() clears the breadcrumb and starts a timer, whose handler
 * looks the entry up in treeList() and appends the match.
 */
#include "logic.h"

#include "entries.h"
#include "toolkit/timings.h"

namespace {

struct ClassState
{
    QList<SidebarTreePtr> treeList;
    bool built = false;
    Observable<QString> selectName;
    ObservableList<SidebarTreePtr> breadcrumbList;
    // One pending breadcrumb lookup: a newer selection replaces an older one, so
    // two quick clicks never leave two entries in the path.
    QTimer breadcrumbTimer;
    SidebarTreePtr pending;

    ClassState()
    {
        breadcrumbTimer.setSingleShot(true);
        QObject::connect(&breadcrumbTimer, &QTimer::timeout, &breadcrumbTimer, [this] {
            const SidebarTreePtr entry = std::exchange(pending, nullptr);
            if (entry)
                SidebarLogic::findSidebarTree(entry, SidebarLogic::treeList());
        });
    }
};

// Returns the pointer by reference so that resetClassState() can null it, which makes the next
// call build a new state.
ClassState *&classState()
{
    static ClassState *state = nullptr;
    if (!state)
        state = new ClassState;
    return state;
}

} // namespace

const QList<SidebarTreePtr> &SidebarLogic::treeList()
{
    ClassState *state = classState();
    if (!state->built) {
        // Set before the pages are built, so a call made from one of their constructors gets the
        // still empty list instead of starting a second build.
        state->built = true;
        state->treeList = SidebarEntries::treeList();
    }
    return state->treeList;
}

Observable<QString> &SidebarLogic::selectName()
{
    return classState()->selectName;
}

ObservableList<SidebarTreePtr> &SidebarLogic::breadcrumbList()
{
    return classState()->breadcrumbList;
}

void SidebarLogic::selSidebarTree(SidebarTreePtr entry)
{
    if (!entry)
        return;
    ClassState *state = classState();
    auto &crumbs = state->breadcrumbList;
    if (!crumbs.isEmpty() && crumbs.get().last()->name == entry->name)
        return;
    // Selecting A and then B within the delay finds the breadcrumb empty, replaces the pending A
    // and restarts the timer, so only B is appended.
    crumbs.clear();
    state->pending = std::move(entry);
    state->breadcrumbTimer.start(timings().home.breadcrumbDelayMs);
}

bool SidebarLogic::findSidebarTree(const SidebarTreePtr &entry, const QList<SidebarTreePtr> &list)
{
    if (!entry)
        return false;
    for (const SidebarTreePtr &candidate : list) {
        if (candidate && candidate->name == entry->name) {
            // Appends the list's own entry, not the one passed in; they may be different objects
            // with the same label.
            breadcrumbList().append(candidate);
            return true;
        }
    }
    return false;
}

void SidebarLogic::resetClassState()
{
    ClassState *&state = classState();
    delete state;
    state = nullptr;
}
