#pragma once
// The open tabs: entries in opening order and the one shown. Tabs are only added,
// never closed, so every page keeps its state while its student is signed in. The
// student's home session holds the one TabBarLogic (HomeSession::tabBar).
#include "app/home/sidebar/sidebar_tree.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <functional>

class TabBarLogic : public Controller
{
    Q_OBJECT
public:
    ObservableList<SidebarTreePtr> tabs;
    Observable<int> currentIndex{-1};

    // Opens the landing tab "数据分析" and selects it.
    void onInit() override;
    // Makes the landing tab's entry (AnalysisPage::newThis); set by the app at
    // start-up.
    static inline std::function<SidebarTreePtr()> landingEntry;

    // Shows the open tab labelled like `entry` (dropping `entry` and its page), or
    // adds `entry` as a new tab. Uses the home session's TabBarLogic.
    static void addPage(SidebarTreePtr entry);
    // Appends `entry` and makes it current.
    void addTab(SidebarTreePtr entry);
};
