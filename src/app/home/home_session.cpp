#include "home_session.h"

#include "app/home/features.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "common/student_session.h"

namespace {

std::unique_ptr<HomeSession> &slot()
{
    static std::unique_ptr<HomeSession> session;
    return session;
}

} // namespace

void HomeSession::begin(quint64 student)
{
    std::unique_ptr<HomeSession> &session = slot();
    // The previous student's session goes first: its pages and sidebar with it.
    session.reset();
    session.reset(new HomeSession(student));
    session->m_tabBar->onInit();
}

HomeSession &HomeSession::current()
{
    HomeSession *session = slot().get();
    const quint64 student = StudentSession::instance().student();
    if (session && session->m_unclaimed && !session->m_preparing) {
        // Built before the login and never shown: its first use makes it the session
        // of the student signed in now (whose number may not have changed: a login
        // by the student of the stored record), and theirs alone from then on.
        session->m_student = student;
        session->m_unclaimed = false;
    }
    if (!existing())
        begin(student);
    return *slot();
}

void HomeSession::prepare()
{
    if (slot())
        return;
    begin(StudentSession::instance().student());
    HomeSession &session = *slot();
    session.m_unclaimed = true;
    // Building the sidebar asks for the current session: not a use that claims it.
    session.m_preparing = true;
    session.sidebar();
    session.m_preparing = false;
}

HomeSession *HomeSession::existing()
{
    HomeSession *session = slot().get();
    return session && session->m_student == StudentSession::instance().student() ? session : nullptr;
}

void HomeSession::end()
{
    slot().reset();
}

HomeSession::HomeSession(quint64 student) : m_student(student), m_tabBar(std::make_unique<TabBarLogic>())
{
    for (const Feature &tool : features())
        m_entries << makeSidebarTree(tool.icon, tool.label, PageFactory{tool.makePage}, tool.tint);
    m_breadcrumbTimer.setSingleShot(true);
    connect(&m_breadcrumbTimer, &QTimer::timeout, this, [this] {
        const SidebarTreePtr entry = std::exchange(m_pending, nullptr);
        if (entry)
            SidebarLogic::findSidebarTree(entry, m_entries);
    });
}

HomeSession::~HomeSession()
{
    // Whatever frame still holds the sidebar lets it go with the session, at once: its
    // rows hold the entries, and the entries' pages must be on their way out (their
    // deletion posted) when the session has gone, not a turn later, when the next
    // student's pages may already be listening on the same services.
    delete m_sidebar.data();
}

SidebarPage *HomeSession::sidebar()
{
    if (!m_sidebar)
        m_sidebar = new SidebarPage;
    return m_sidebar;
}

void HomeSession::lookUpBreadcrumbLater(SidebarTreePtr entry, int delayMs)
{
    m_pending = std::move(entry);
    m_breadcrumbTimer.start(delayMs);
}
