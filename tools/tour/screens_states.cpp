// The states a student meets off the main paths: searches without a match, a long
// name in the head menu, and each page's error view with its "重试".
#include "app/home/features.h"
#include "app/home/head/logic.h"
#include "app/home/pages/psyc/logic.h"
#include "app/home/pages/user_guide/logic.h"
#include "common/app_data.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/registry.h"
#include "tour.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Searches `text` from the box of the page shown, by "查询" alone (no Enter).
void searchFor(Tour &t, const QString &text)
{
    // Tour::find skips hidden widgets, so this is the "keywords" box of the page on screen. The
    // text is set only if a line edit named "search_box" sits inside it; the click on "search"
    // happens either way. setText replaces what was there, so an empty `text` clears an earlier
    // search.
    QWidget *box = t.find(QStringLiteral("keywords"));
    if (auto *field = box ? box->findChild<QLineEdit *>(QStringLiteral("search_box")) : nullptr)
        field->setText(text);
    t.click(t.find(QStringLiteral("search")));
}

// Builds the failure a screen injects for one request path. `times` is chosen per screen to cover
// the requests its action sends, as the psychology screen does with 3 for its three attempts.
devserver::Fault failing(int times)
{
    devserver::Fault fault;
    fault.code = 7;
    fault.msg = QStringLiteral("服务维护中");
    fault.times = times;
    return fault;
}

// True only while a widget of that name is visible, since Tour::find passes over hidden ones. An
// error view that exists but is still hidden therefore keeps a waitFor running.
bool shown(Tour &t, const char *name)
{
    return t.find(QString::fromLatin1(name)) != nullptr;
}

} // namespace

// The visits share one window and one backend and run in list order. Some depend on what the one
// before left behind: "lecture_tree_error" opens no sidebar entry and works on the lecture page
// that "lecture_no_match" leaves up.
QList<TourScreen> stateTourScreens()
{
    return {
        {QStringLiteral("lecture_no_match"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Lecture).label);
             searchFor(t, QStringLiteral("没有这门讲义"));
             t.waitFor([&t] { return shown(t, "lecture_no_match"); });
             t.shoot(QStringLiteral("lecture_no_match"));
             // Drops the search again and gives the list time to refill. The next screen clicks
             // the fifth row, which would not be there in an empty result.
             searchFor(t, QString());
             t.settle(500);
         }},
        {QStringLiteral("lecture_tree_error"),
         [](Tour &t) {
             // The fault has to be in place before the click, because the click is what sends the
             // request. Its path names one directory, so the row clicked below has to be the one
             // that asks for it.
             t.server.injectFault(QStringLiteral("/admin/lecture/directory/5"), failing(1));
             if (auto *table = qobject_cast<QAbstractItemView *>(t.find(QStringLiteral("lecture_table")))) {
                 // Row and column count from zero, so this is the fifth row's second column.
                 // visualRect answers in viewport coordinates, which is why the click goes to the
                 // viewport and not to the table itself.
                 const QRect cell = table->visualRect(table->model()->index(4, 1));
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
             }
             t.waitFor([&t] { return shown(t, "directory_error"); });
             Toast::instance().closeAll(); // the service's message over the view goes
             t.settle(300);
             t.shoot(QStringLiteral("lecture_tree_error"));
         }},
        {QStringLiteral("question_book_no_match"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Note).label);
             searchFor(t, QStringLiteral("没有这本题本"));
             t.waitFor([&t] { return shown(t, "book_no_match"); });
             t.shoot(QStringLiteral("question_book_no_match"));
             searchFor(t, QString());
             t.settle(300);
         }},
        {QStringLiteral("head_menu_long_name"),
         [](Tour &t) {
             auto *head = Registry::instance().put<HeadLogic>();
             // Kept so the student's own name can be put back after the shot. It is empty when no
             // login data is loaded yet.
             const QString before = head->loginData ? head->loginData->user : QString();
             // Saves the name, then has the head read its user data again. The read starts after
             // the wait for the save, as an earlier one could still pick up the old name. Each
             // wait gives up after the default 10 seconds and the visit carries on.
             const auto rename = [&t, head](const QString &user) {
                 QCoro::Task<> saved = LoginData::easySave([user](LoginData &r) { r.user = user; });
                 t.waitFor([&saved] { return saved.isReady(); });
                 QCoro::Task<> read = head->refreshUserData();
                 t.waitFor([&read] { return read.isReady(); });
             };
             rename(QStringLiteral("欧阳慕容司马东方诸葛晓雯同学（二〇二四级三班）"));
             head->clickHeadImage();
             t.settle(600);
             t.shoot(QStringLiteral("head_menu_long_name"));
             // Leaves the view that the head image opened before the name is restored, so the
             // screens that follow start from the page below it.
             Navigator::instance().pop();
             rename(before);
             t.settle(200);
         }},
        {QStringLiteral("ai_bank_error"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::AiBank).label);
             // Injected after the page has opened and settled, so the failure is kept for the load
             // that the shuffle click starts. Injected earlier, it could be used up by the opening
             // load.
             t.server.injectFault(QStringLiteral("/student/subject/ai"), failing(2));
             t.click(t.find(QStringLiteral("shuffle_button")));
             t.waitFor([&t] { return shown(t, "error_view"); }, 15000);
             Toast::instance().closeAll(); // the service's message over the view goes
             t.settle(300);
             t.shoot(QStringLiteral("ai_bank_error"));
         }},
        {QStringLiteral("self_research_error"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::SelfResearch).label);
             // The page opens normally first; turning to the next page is the request meant to
             // fail. With a count of 1, a later load of the same list is answered again.
             t.server.injectFault(QStringLiteral("/student/subject/list"), failing(1));
             t.click(t.find(QStringLiteral("next_page")));
             t.waitFor([&t] { return shown(t, "error_view"); });
             Toast::instance().closeAll(); // the service's message over the view goes
             t.settle(300);
             t.shoot(QStringLiteral("self_research_error"));
         }},
        {QStringLiteral("psychology_error"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Psychology).label);
             // A new pass whose question never comes: the pull's three attempts fail.
             t.server.injectFault(QStringLiteral("/student/psyc/pull"), failing(3));
             // find may give null, and then no new pass starts. The wait below would run its full
             // 15 seconds and the shot would show whatever is on screen.
             if (auto *logic = Registry::instance().find<PsychologyLogic>())
                 logic->resetTest();
             t.waitFor([&t] { return shown(t, "psy_failed"); }, 15000);
             Toast::instance().closeAll(); // the service's message over the view goes
             t.settle(300);
             t.shoot(QStringLiteral("psychology_error"));
         }},
        {QStringLiteral("user_guide_error"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::UserGuide).label);
             t.server.injectFault(QStringLiteral("/admin/config/config/user_guide"), failing(1));
             // Opening the page was left to succeed, so the guide is loaded once more by hand to
             // meet the fault. The same call before injectFault would bring up the guide and not
             // its error view.
             if (auto *logic = Registry::instance().find<UserGuideLogic>())
                 logic->loadUserGuide();
             t.waitFor([&t] { return shown(t, "guide_error"); });
             Toast::instance().closeAll(); // the service's message over the view goes
             t.settle(300);
             t.shoot(QStringLiteral("user_guide_error"));
         }},
    };
}
