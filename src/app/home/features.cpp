/*
 * Holds the study tools and the landing cards as two tables built on first use, and turns a tool
 * into a sidebar entry. A card names its tool by id, so the icon and default label are looked up
 * in the tool table and not repeated. The sidebar session takes the page factories as they are,
 * while an entry made here for a card gets a finished page.
 */
#include "features.h"

#include "app/home/pages/exam/view.h"
#include "app/home/pages/lecture/view.h"
#include "app/home/pages/note/view.h"
#include "app/home/pages/psyc/view.h"
#include "app/home/pages/settings/view.h"
#include "app/home/pages/subject_bank/ai_subject/view.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "app/home/pages/user_guide/view.h"
#include "theme/ui_theme.h"

const QList<Feature> &features()
{
    // Filled on the first call and kept for the rest of the run, so the tints are those the theme
    // gave at that moment. The row order is the sidebar's order.
    static const QList<Feature> table = [] {
        const EntryTints &tints = UiTheme::home().entries;
        return QList<Feature>{
            {FeatureId::Exam, QStringLiteral("面试模拟"), QStringLiteral("person_outline"), tints.interview,
             [] { return new ExamPage; }},
            {FeatureId::Lecture, QStringLiteral("讲义学习"), QStringLiteral("menu_book_outlined"), tints.lecture,
             [] { return new LecturePage; }},
            {FeatureId::Note, QStringLiteral("题本学习"), QStringLiteral("app_registration_outlined"), tints.note,
             [] { return new NotePage; }},
            {FeatureId::SelfResearch, QStringLiteral("专业题库"), QStringLiteral("library_books"), tints.selfResearch,
             [] { return new SelfResearchPage; }},
            {FeatureId::AiBank, QStringLiteral("澄枫AI题库"), QStringLiteral("smart_toy"), tints.aiBank,
             [] { return new AISubjectPage; }},
            {FeatureId::Psychology, QStringLiteral("心理测试"), QStringLiteral("psychology_outlined"), tints.psychology,
             [] { return new PsychologyPage; }},
            {FeatureId::Settings, QStringLiteral("设置"), QStringLiteral("settings_outlined"), tints.settings,
             [] { return new SettingsPage; }},
            {FeatureId::UserGuide, QStringLiteral("用户手册"), QStringLiteral("menu_book"), tints.userGuide,
             [] { return new UserGuidePage; }},
        };
    }();
    return table;
}

const Feature &feature(FeatureId id)
{
    for (const Feature &f : features())
        if (f.id == id)
            return f;
    // Each `FeatureId` has a row above. An id added to the enum without a row would reach this
    // point, which is undefined behaviour and not a null result.
    Q_UNREACHABLE();
}

SidebarTreePtr newFeatureEntry(FeatureId id, const QString &label)
{
    const Feature &tool = feature(id);
    const QString name = label.isEmpty() ? tool.label : label;
    // A card's question-book tab is a second page of the same list, titled as its tab.
    QWidget *page = id == FeatureId::Note && !label.isEmpty() ? new NotePage(name) : tool.makePage();
    // The page already exists here, unlike the entries a session makes from `makePage`. With
    // `Note` and the label "查看题本" it is a `NotePage` of that title; with an empty label the entry
    // is called "题本学习" and the page comes from the table.
    return makeSidebarTree(tool.icon, name, page);
}

const QList<LandingCard> &landingCards()
{
    // An empty third member means the tab takes the tool's own label. Only the note card sets one,
    // which keeps its tab apart from the sidebar's note tab, since a label is a tab's identity.
    static const QList<LandingCard> cards = [] {
        const HomeColors &home = UiTheme::home();
        const QString images = QStringLiteral(":/assets/images/");
        return QList<LandingCard>{
            {"exam",
             FeatureId::Exam,
             {},
             images + QStringLiteral("home_exam_pg.png"),
             home.interviewCard,
             QStringLiteral("智能模拟面试\n锻炼面试技巧")},
            {"lecture",
             FeatureId::Lecture,
             {},
             images + QStringLiteral("home_lecture_pg.png"),
             home.lectureCard,
             QStringLiteral("系统化学习\n提高专业能力")},
            {"note", FeatureId::Note, QStringLiteral("查看题本"), images + QStringLiteral("home_note_pg.png"),
             home.noteCard, QStringLiteral("针对性学习\n提高答题水平")},
            {"psychology",
             FeatureId::Psychology,
             {},
             images + QStringLiteral("home_psychology_pg.png"),
             home.psychologyCard,
             QStringLiteral("了解自我\n职业规划指导")},
        };
    }();
    return cards;
}
