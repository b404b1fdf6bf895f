#pragma once
// The home frame's navigation entries: the sidebar list and the entries that the
// landing cards open. Each study page offers `newThis()`; until a page exists, a
// placeholder with the entry's title stands in for it (see entries.cpp).
#include "sidebar_tree.h"

namespace SidebarEntries {

// The eight sidebar entries in display order, each with its own page.
QList<SidebarTreePtr> treeList();

// New entries (new page object, no colour) for the landing cards.
SidebarTreePtr newExam();
SidebarTreePtr newLecture();
SidebarTreePtr newNote(); // "查看题本": a tab of its own beside the sidebar's "题本学习"
SidebarTreePtr newPsychology();

} // namespace SidebarEntries
