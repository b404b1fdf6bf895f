#pragma once
// Stands in for a study page that is not built yet: the common header bar and the
// entry's title.
#include "app/home/sidebar/sidebar_tree.h"

#include <QWidget>

class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
    QString title() const { return m_title; }

    // A new entry with a new placeholder page and no colour.
    static SidebarTreePtr newThis(const QString &icon, const QString &name);

private:
    QString m_title;
};
