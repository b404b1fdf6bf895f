#pragma once
// One navigation entry: a sidebar row and, once opened, a tab.
#include "theme/ui_theme.h"
#include "toolkit/observable.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

struct SidebarTree;
using SidebarTreePtr = std::shared_ptr<SidebarTree>;

// Makes an entry's page when its tab is first opened.
struct PageFactory
{
    std::function<QWidget *()> make;
};

struct SidebarTree
{
    // icon and name by position, colour by name (the untinted colour when not given).
    SidebarTree(QString icon, QString name, QWidget *page, QColor color = UiTheme::home().entries.untinted);
    // An entry whose page is made on first use (openPage).
    SidebarTree(QString icon, QString name, PageFactory makePage, QColor color = UiTheme::home().entries.untinted);
    ~SidebarTree();

    // The page, made now if it was not yet.
    QWidget *openPage();

    QString name; // the label, and the entry's identity (tabs are matched by it)
    QString icon; // Material icon name
    QList<SidebarTreePtr> children;
    std::shared_ptr<Observable<bool>> expanded = std::make_shared<Observable<bool>>(false);
    QPointer<QWidget> page; // owned by the entry; the tab area shows it while current
    QColor color;

private:
    PageFactory m_makePage;
};

template <typename... Args>
SidebarTreePtr makeSidebarTree(Args &&...args)
{
    return std::make_shared<SidebarTree>(std::forward<Args>(args)...);
}
