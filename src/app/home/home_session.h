#pragma once
// What the home frame holds for the student signed in: the sidebar's entries with
// their pages (each made when its tab is first opened), the selected entry and the
// breadcrumb, the open tabs and the sidebar itself. A session belongs to one
// student: when another student signs in, the next use starts a new session from the
// feature table and the old one goes with its pages, so nothing a student typed or
// received can show to the next. Within one student's run the entries, pages and
// tabs are the same from one home frame to the next.
#include "app/home/sidebar/sidebar_tree.h"
#include "toolkit/observable.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class SidebarPage;
class TabBarLogic;

class HomeSession : public QObject
{
    Q_OBJECT
public:
    // The session of the student signed in, begun on first use.
    static HomeSession &current();
    // The session, if one was begun for the student signed in.
    static HomeSession *existing();
    // Ends the current session (tests that build several home frames start clean).
    static void end();
    // Begins a session ahead of the login, while the login screen waits: the entries,
    // the sidebar and the landing tab, built but not shown. The next student to sign
    // in takes it as theirs. Does nothing while any session is held (after a log-out
    // the last student's stays theirs).
    static void prepare();

    ~HomeSession() override;

    // The sidebar's entries in display order, one per tool of the feature table.
    const QList<SidebarTreePtr> &entries() const { return m_entries; }
    Observable<QString> selectName;
    ObservableList<SidebarTreePtr> breadcrumbList;
    // The open tabs and the one shown.
    TabBarLogic *tabBar() const { return m_tabBar.get(); }
    // The one sidebar of the session; the frame on screen holds it.
    SidebarPage *sidebar();

    // The breadcrumb's pending lookup: a newer selection replaces an older one, so
    // two quick clicks never leave two entries in the path.
    void lookUpBreadcrumbLater(SidebarTreePtr entry, int delayMs);

private:
    explicit HomeSession(quint64 student);
    static void begin(quint64 student);
    quint64 m_student;
    // Prepared before the login: nothing of it has been shown to anyone yet.
    bool m_unclaimed = false;
    bool m_preparing = false;
    QList<SidebarTreePtr> m_entries;
    std::unique_ptr<TabBarLogic> m_tabBar;
    QPointer<SidebarPage> m_sidebar;
    QTimer m_breadcrumbTimer;
    SidebarTreePtr m_pending;
};
