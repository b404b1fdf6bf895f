#pragma once
// The sidebar's controller. The entry list, the selected label and the breadcrumb
// are class-wide: they belong to the student's home session (one per run of a
// student, shared by every build of the home frame); only the hovered row belongs
// to the controller.
#include "sidebar_tree.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

class SidebarLogic : public Controller
{
    Q_OBJECT
public:
    Observable<QString> hoverName; // label of the row under the pointer, "" when none

    // The fixed sidebar entries of the feature table; each makes its page when first opened.
    static const QList<SidebarTreePtr> &treeList();
    // Label of the selected entry; the row with this label is drawn selected.
    static Observable<QString> &selectName();
    // Path to the selected sidebar entry (filled a moment after a selection).
    static ObservableList<SidebarTreePtr> &breadcrumbList();

    // Empties the breadcrumb at once and fills it with the matching sidebar entry
    // after the breadcrumb delay of `timings()`; nothing happens when the entry is already its end.
    static void selSidebarTree(SidebarTreePtr entry);
    // Appends the first element of `list` named like `entry` to the breadcrumb.
    // Only the given level is searched.
    static bool findSidebarTree(const SidebarTreePtr &entry, const QList<SidebarTreePtr> &list);
};
