/*
 * Builds the navigation entries together with the page widgets they open. treeList() makes the
 * full sidebar list with a tint for each entry, while the new...() functions pass on a fresh entry
 * from the page class itself. Nothing is cached here: a second call creates a second set of pages,
 * so the caller has to keep the result.
 */
#include "entries.h"

#include "app/home/pages/common/placeholder_page.h"
#include "app/home/pages/exam/view.h"
#include "app/home/pages/lecture/view.h"
#include "app/home/pages/note/view.h"
#include "app/home/pages/psyc/view.h"
#include "app/home/pages/settings/view.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/ai_subject/view.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "app/home/pages/user_guide/view.h"
#include "theme/ui_theme.h"

// One line per entry. A study page replaces its placeholder here: the page object
// in treeList() and its own newThis() for the landing cards.
QList<SidebarTreePtr> SidebarEntries::treeList()
{
    // The pages are created without a parent; each belongs to its entry, whose destructor
    // schedules its deletion. The labels must differ from one another, because selection, hover
    // and the breadcrumb lookup compare entries by label: two equal ones would both be drawn
    // selected.
    const EntryTints &tints = UiTheme::home().entries;
    return {
        makeSidebarTree(QStringLiteral("person_outline"), QStringLiteral("面试模拟"), new ExamPage, tints.interview),
        makeSidebarTree(QStringLiteral("menu_book_outlined"), QStringLiteral("讲义学习"), new LecturePage,
                        tints.lecture),
        makeSidebarTree(QStringLiteral("app_registration_outlined"), QStringLiteral("题本学习"), new NotePage,
                        tints.note),
        makeSidebarTree(QStringLiteral("library_books"), QStringLiteral("专业题库"), new SelfResearchPage,
                        tints.selfResearch),
        makeSidebarTree(QStringLiteral("smart_toy"), QStringLiteral("澄枫AI题库"), new AISubjectPage, tints.aiBank),
        makeSidebarTree(QStringLiteral("psychology_outlined"), QStringLiteral("心理测试"), new PsychologyPage,
                        tints.psychology),
        makeSidebarTree(QStringLiteral("settings_outlined"), QStringLiteral("设置"), new SettingsPage, tints.settings),
        makeSidebarTree(QStringLiteral("menu_book"), QStringLiteral("用户手册"), new UserGuidePage, tints.userGuide),
    };
}

SidebarTreePtr SidebarEntries::newExam()
{
    return ExamPage::newThis();
}
SidebarTreePtr SidebarEntries::newLecture()
{
    return LecturePage::newThis();
}
SidebarTreePtr SidebarEntries::newNote()
{
    return NotePage::newThis();
}
SidebarTreePtr SidebarEntries::newPsychology()
{
    return PsychologyPage::newThis();
}
