#pragma once
// The landing tab "数据分析": the feature cards that lead to the main study tools.
#include "app/home/sidebar/sidebar_tree.h"

#include <QPointer>
#include <QWidget>

class TabBarLogic;

class AnalysisPage : public QWidget
{
    Q_OBJECT
public:
    explicit AnalysisPage(QWidget *parent = nullptr);

    // Registers the page's controller and returns the landing entry (no colour).
    static SidebarTreePtr newThis();

private:
    QPointer<TabBarLogic> m_tabBarLogic;
};
