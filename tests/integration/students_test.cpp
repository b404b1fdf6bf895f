// Two students on one client against the development backend: what the program shows
// follows the student who is signed in.
#include "app/home/features.h"
#include "app/home/head/logic.h"
#include "app/home/home_session.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/exam_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/note/logic.h"
#include "app/home/pages/settings/view.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/view.h"
#include "app/login/logic.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/student_session.h"
#include "common/websocket_service.h"
#include "component/watermark/watermark_widget.h"
#include "gui/navigator.h"
#include "support/backend_fixture.h"
#include "support/steady.h"
#include "support/test_util.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

class StudentsTest : public BackendFixture
{
protected:
    TimingsOverride timing; // short delays for the test; the real ones come back after it

    void SetUp() override
    {
        BackendFixture::SetUp();
        timing->interview.heartbeatMs = 50;
    }
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Logs in as seeded student `index` through the login screen on top.
    void loginThroughScreen(int index)
    {
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 10000))
            << "the login screen on top";
        auto *logic = Registry::instance().find<LoginLogic>();
        ASSERT_NE(logic, nullptr);
        // The screen fetches its own captcha; one fetched after it is the one that counts.
        ASSERT_TRUE(waitUntil([&] { return !logic->captchaId().isEmpty(); })) << "the screen's captcha";
        run(logic->fetchCaptcha());
        // A reply still on its way may replace it: type for the captcha that stays.
        ASSERT_TRUE(waitSteady([&] { return logic->captchaId(); }, 50, "the captcha on screen to settle"));
        const auto student = devserver::DevServer::students().at(index);
        type(top<QLineEdit>(QStringLiteral("password")), student.password);
        type(top<QLineEdit>(QStringLiteral("captcha")), server.captchaCode(logic->captchaId()));
        QTest::mouseClick(top<QPushButton>(QStringLiteral("login")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return run(LoginData::read()).user == student.userName; }, 10000))
            << "the record of the new login";
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 10000)) << "the home frame";
    }
};

} // namespace

// A login screen pushed over the home frame (an expired login) leaves the login flag
// true; every later login, by whichever student, must still reach the head menu.
TEST_F(StudentsTest, TheHeadMenuGreetsTheStudentOfEveryLogin)
{
    const auto students = devserver::DevServer::students();
    ASSERT_GE(students.size(), 2);
    ASSERT_NE(students.at(0).userName, students.at(1).userName);
    openApp();
    const int sequence[] = {0, 1, 0, 1};
    bool first = true;
    for (int index : sequence) {
        SCOPED_TRACE(students.at(index).userName.toStdString());
        if (!first) {
            // The expired-login path: the record goes, the login screen is pushed over the frame.
            LoginData::clear();
            Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
        }
        first = false;
        loginThroughScreen(index);
        auto *head = Registry::instance().put<HeadLogic>();
        EXPECT_TRUE(waitUntil([&] { return head->loginData && head->loginData->user == students.at(index).userName; }))
            << "the head menu greets "
            << (head->loginData ? head->loginData->user.toStdString() : std::string("nobody"));
    }
}

// The addresses fetched at start stay empty when the backend was down then; once it is
// back, the first request that needs them fetches them again.
TEST_F(StudentsTest, MissingAddressesAreFetchedAgainWhenARequestNeedsThem)
{
    loginDirectly();
    const QString configPath = QStringLiteral("/admin/config/config/proto");
    const struct
    {
        const char *what;
        std::function<void()> request;
        std::function<bool()> served;
    } cases[] = {
        {"a lecture's chapter tree",
         [] { run(Registry::instance().put<LectureLogic>()->loadDirectoryTree(QStringLiteral("1"))); },
         [&] { return ConfigUtil::ossUrl == server.ossUrl(); }},
        {"the question books",
         [] {
             // The controller fetches its first page when it is made.
             auto *notes = Registry::instance().put<NoteLogic>();
             EXPECT_TRUE(waitUntil([notes] { return !notes->books.isEmpty(); })) << "the books";
         },
         [&] { return ConfigUtil::ossUrl == server.ossUrl(); }},
        {"joining the interview",
         [] { run(Registry::instance().put<WSLogic>()->connectStudent(QStringLiteral("123456"))); },
         [&] { return ConfigUtil::wsUrl == server.wsUrl() && ConfigUtil::wsPort == QString::number(server.wsPort()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ConfigUtil::ossUrl.clear();
        ConfigUtil::wsUrl.clear();
        ConfigUtil::wsPort.clear();
        const qsizetype before = server.requests(configPath).size();
        c.request();
        EXPECT_EQ(server.requests(configPath).size(), before + 1) << "one fetch of the configuration";
        EXPECT_TRUE(c.served());
    }
    Registry::instance().clear();
    WebSocketService::resetInstance();
}

namespace {

// Joins the interview with a fresh code and waits until the teacher's status arrived.
WSLogic *joinInterview(devserver::DevServer &server)
{
    // The caller's timings override is in force: short heartbeats.
    auto *ws = Registry::instance().put<WSLogic>();
    const QString code = server.issueLoginCode();
    ws->code = code;
    run(ws->connectStudent(code));
    EXPECT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }))
        << "joined; status " << ws->statusText().toStdString();
    return ws;
}

} // namespace

// An explicit log-out, and an expired login code, leave the dialogue channel: no
// heartbeat goes out from behind the login screen.
TEST_F(StudentsTest, LoggingOutOrAnExpiredCodeLeavesTheInterview)
{
    // The login screen that an expired code pushes later has no window to go to here.
    timing->http.expiredLoginMs = 60000;
    const struct
    {
        const char *what;
        std::function<void(const QString &code)> end;
    } cases[] = {
        {"log-out", [](const QString &) { Registry::instance().put<LoginLogic>()->logout(); }},
        {"expired code", [this](const QString &code) { server.expireLoginCode(code); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loginDirectly();
        WSLogic *ws = joinInterview(server);
        ASSERT_EQ(server.joinedStudents(), 1);
        c.end(ws->code());
        EXPECT_TRUE(waitUntil([&] { return server.joinedStudents() == 0; })) << "the backend saw the student leave";
        EXPECT_FALSE(ws->isHeartbeatRunning());
        const int beats = server.heartbeatCount();
        EXPECT_TRUE(expectQuiet(
            "a heartbeat after leaving", [&] { return server.heartbeatCount() != beats; },
            4 * timings().interview.heartbeatMs));
    }
    Registry::instance().clear();
    WebSocketService::resetInstance();
    Countdown::resetInstance();
}

// A login by another student starts every page from clean; one by the same student
// may keep what the pages hold. Each page's state for student A, then B logs in.
TEST_F(StudentsTest, ALoginByAnotherStudentStartsEveryPageClean)
{
    loginDirectly(0);
    struct Page
    {
        const char *name;
        std::function<void()> fill;   // student A's state
        std::function<bool()> filled; // it is there
        std::function<bool()> clean;  // nothing of it is left
    };
    WSLogic *ws = nullptr;
    LectureLogic *lectures = nullptr;
    NoteLogic *notes = nullptr;
    SelfResearchLogic *bank = nullptr;
    AISubjectLogic *ai = nullptr;
    const QList<Page> pages{
        {"interview",
         [&] {
             ws = joinInterview(server);
             server.offerUnits(json::array({json{{"id", 101}, {"name", "第一套"}}}));
             server.sendQuestions(json::array({json{{"title", "题一"}}, json{{"title", "题二"}}}));
             server.animate(1);
             waitUntil([&] { return !ws->examLogic->highlighted.isEmpty(); });
         },
         [&] { return !ws->code().isEmpty() && !ws->units.isEmpty() && !ws->examLogic->questions.isEmpty(); },
         [&] {
             return ws->code().isEmpty() && ws->units.isEmpty() && ws->examLogic->questions.isEmpty()
                 && ws->examLogic->highlighted.isEmpty() && ws->statusText() == WSLogic::kNotConnected
                 && !ws->connecting() && server.joinedStudents() == 0;
         }},
        {"lectures",
         [&] {
             lectures = Registry::instance().put<LectureLogic>();
             lectures->keyword = QStringLiteral("会计");
             run(lectures->loadDirectoryTree(QStringLiteral("1")));
             lectures->updateSelectedFile(lectures->firstFileNode());
         },
         [&] { return !lectures->directoryTree.isEmpty() && !lectures->pdfUrl().isEmpty(); },
         [&] {
             return lectures->keyword().isEmpty() && lectures->directoryTree.isEmpty()
                 && lectures->selectedNodeId() == 0 && lectures->pdfUrl().isEmpty() && lectures->page() == 1;
         }},
        {"question books",
         [&] {
             notes = Registry::instance().put<NoteLogic>();
             notes->keyword = QStringLiteral("结构化");
             notes->selectedIds.assign({QStringLiteral("101")});
             notes->expandedIds.assign({QStringLiteral("101")});
             notes->updatePdfUrl(QStringLiteral("books/a.pdf"));
         },
         [&] { return !notes->selectedIds.isEmpty() && !notes->pdfUrl().isEmpty(); },
         [&] {
             return notes->keyword().isEmpty() && notes->selectedIds.isEmpty() && notes->expandedIds.isEmpty()
                 && notes->pdfUrl().isEmpty();
         }},
        {"ratings",
         [&] {
             bank = Registry::instance().put<SelfResearchLogic>();
             bank->userRatings.insert(1, 4);
             bank->shownAnswerIds.insert(1);
         },
         [&] { return !bank->userRatings.get().isEmpty() && !bank->shownAnswerIds.isEmpty(); },
         [&] { return bank->userRatings.get().isEmpty() && bank->shownAnswerIds.isEmpty(); }},
        {"AI questions",
         [&] {
             ai = Registry::instance().put<AISubjectLogic>();
             ai->shownAnswerIds.insert(1);
         },
         [&] { return !ai->shownAnswerIds.isEmpty(); }, [&] { return ai->shownAnswerIds.isEmpty(); }},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.name);
        p.fill();
        ASSERT_TRUE(p.filled());
    }
    // The same student again keeps it all (a page may fetch again, as the AI bank
    // draws a new batch, but none stays empty).
    StudentSession::instance().loggedIn(7, 7);
    EXPECT_TRUE(
        waitUntil([&] { return std::all_of(pages.begin(), pages.end(), [](const Page &p) { return p.filled(); }); },
                  "every page filled for the same student"));
    for (const Page &p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.filled()) << "kept for the same student";
    }
    // Another student: nothing is left.
    StudentSession::instance().loggedIn(7, 8);
    for (const Page &p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(waitUntil(p.clean)) << "cleared for another student";
    }
    Registry::instance().clear();
    WebSocketService::resetInstance();
    Countdown::resetInstance();
}

// The login itself tells who logs in: another student than the record's, or one after
// an expired login removed the record, is a new student; the same one is not.
TEST_F(StudentsTest, ALoginTellsWhetherAnotherStudentSignedIn)
{
    openApp();
    QSignalSpy changed(&StudentSession::instance(), &StudentSession::studentChanged);
    const struct
    {
        const char *what;
        int student;
        bool expiredBefore;
        int changes; // studentChanged signals by this login
    } steps[] = {
        {"first login of the run, no record", 0, false, 1},
        {"the same student after a log-out", 0, false, 0},
        {"another student after a log-out", 1, false, 1},
        {"after an expired login", 1, true, 1},
    };
    bool first = true;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        if (!first) {
            if (s.expiredBefore) {
                LoginData::clear();
                Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
            } else {
                Registry::instance().put<HeadLogic>()->logout();
            }
        }
        first = false;
        const qsizetype before = changed.size();
        loginThroughScreen(s.student);
        EXPECT_TRUE(expectQuiet("a change of student too many", [&] { return changed.size() - before > s.changes; }));
        EXPECT_EQ(changed.size() - before, s.changes);
    }
}

namespace {

// Opens the sidebar entry that reads `label` with a click through the window.
void clickEntry(const QString &label)
{
    SidebarRow *row = nullptr;
    for (SidebarRow *r : HomePage::sidebarPage()->rows())
        if (r->label()->text() == label)
            row = r;
    ASSERT_NE(row, nullptr) << label.toStdString();
    ASSERT_TRUE(waitUntil([row] { return row->isVisible(); })) << "the sidebar on screen";
    QWidget *top = row->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, row->mapTo(top, row->rect().center()));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *tabs = (HomeSession::existing() ? HomeSession::existing()->tabBar() : nullptr);
            return tabs && tabs->currentIndex() >= 0 && tabs->currentIndex() < tabs->tabs.size()
                && tabs->tabs.at(tabs->currentIndex())->name == label;
        },
        "the entry's tab to be current"));
}

// Every text a person can read in a widget of the program, shown or kept in a tab.
QStringList visibleTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
    }
    return texts;
}

} // namespace

// Two students of the backend on one client: A logs in, uses every page and logs out;
// B logs in, and nothing of A's shows anywhere, also not in the pages that the
// sidebar keeps from one home frame to the next.
TEST_F(StudentsTest, TwoStudentsOnOneClientNothingOfTheFirstShowsToTheSecond)
{
    const auto students = devserver::DevServer::students();
    ASSERT_GE(students.size(), 2);
    const auto a = students.at(0);
    const auto b = students.at(1);
    const QString question = QStringLiteral("甲同学的第一题");
    const QString lectureSearch = QStringLiteral("甲的讲义搜索");
    const QString bookSearch = QStringLiteral("甲的题本搜索");
    timing->interview.heartbeatMs = 100;
    openApp();
    loginThroughScreen(0);

    // A uses every page.
    clickEntry(feature(FeatureId::Exam).label);
    auto *ws = Registry::instance().find<WSLogic>();
    ASSERT_NE(ws, nullptr);
    const QString code = server.issueLoginCode();
    auto *codeField = Navigator::instance().topContent()->findChild<QLineEdit *>(QStringLiteral("code_field"));
    auto *connectButton =
        Navigator::instance().topContent()->findChild<QAbstractButton *>(QStringLiteral("connect_button"));
    ASSERT_TRUE(codeField && connectButton);
    type(codeField, code);
    connectButton->click();
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; })) << "A joined";
    server.sendQuestions(json::array({json{{"title", sstr(question)}}}));
    ASSERT_TRUE(waitUntil([&] { return visibleTexts().join(QLatin1Char('\n')).contains(question); }))
        << "A's question on screen";

    clickEntry(feature(FeatureId::Lecture).label);
    auto *lectures = Registry::instance().find<LectureLogic>();
    ASSERT_NE(lectures, nullptr);
    lectures->keyword = lectureSearch;
    run(lectures->loadDirectoryTree(QStringLiteral("1")));
    ASSERT_TRUE(waitUntil([&] { return !lectures->pdfUrl().isEmpty(); })) << "A's document chosen";

    clickEntry(feature(FeatureId::Note).label);
    auto *notes = Registry::instance().find<NoteLogic>();
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !notes->books.isEmpty(); })) << "the books";
    notes->keyword = bookSearch;
    notes->tapBook(notes->books.at(0));
    ASSERT_FALSE(notes->selectedIds.isEmpty());

    clickEntry(feature(FeatureId::SelfResearch).label);
    auto *bank = Registry::instance().find<SelfResearchLogic>();
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        const auto category = bank->currentCategory();
        return category && !bank->subjectsByCategory.value(*category).isEmpty();
    })) << "the bank's questions";
    const qint64 rated = bank->subjectsByCategory.value(*bank->currentCategory()).first().id;
    run(bank->rateSubject(rated, 4));
    bank->toggleAnswer(rated);
    ASSERT_TRUE(bank->userRatings.contains(rated));

    clickEntry(feature(FeatureId::AiBank).label);
    auto *ai = Registry::instance().find<AISubjectLogic>();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !ai->subjects.isEmpty(); }, 10000)) << "the AI questions";
    ai->toggleAnswer(ai->subjects.at(0).id);

    clickEntry(feature(FeatureId::Settings).label);
    auto *settings = Navigator::instance().topContent()->findChild<SettingsPage *>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !settings->isLoading(); }, "A's work content on the settings page"));

    // A logs out; B logs in.
    Registry::instance().put<HeadLogic>()->logout();
    EXPECT_TRUE(waitUntil([&] { return server.joinedStudents() == 0; })) << "A left the interview";
    loginThroughScreen(1);

    // Nothing of A's anywhere.
    auto *head = Registry::instance().put<HeadLogic>();
    ASSERT_TRUE(waitUntil([&] { return head->loginData && head->loginData->user == b.userName; }))
        << "the head menu greets B";
    const auto *watermark = Navigator::instance().topContent()->findChild<WatermarkWidget *>();
    ASSERT_NE(watermark, nullptr);
    EXPECT_TRUE(waitUntil([&] { return watermark->loginData() && watermark->loginData()->examCode == b.phone; }));
    // A's texts that a person can still read anywhere.
    const QStringList ofA = {a.userName, a.phone, question, code, lectureSearch, bookSearch};
    const auto stillShown = [&] {
        const QString all = visibleTexts().join(QLatin1Char('\n'));
        QStringList shown;
        for (const QString &text : ofA)
            if (all.contains(text))
                shown << text;
        return shown;
    };
    EXPECT_TRUE(waitUntil([&] { return stillShown().isEmpty(); }, "A's texts gone from the screen"))
        << "still shown: " << stillShown().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(expectQuiet(
        "A's texts showing again", [&] { return !stillShown().isEmpty(); }, 300))
        << "shown again: " << stillShown().join(QStringLiteral(", ")).toStdString();
    // The controllers that hold per-student state, as B's pages find them.
    if (auto *now = Registry::instance().find<WSLogic>()) {
        EXPECT_TRUE(now->code().isEmpty());
        EXPECT_TRUE(now->examLogic->questions.isEmpty());
    }
    if (auto *now = Registry::instance().find<LectureLogic>()) {
        EXPECT_TRUE(now->keyword().isEmpty());
        EXPECT_TRUE(now->pdfUrl().isEmpty());
    }
    if (auto *now = Registry::instance().find<NoteLogic>()) {
        EXPECT_TRUE(now->selectedIds.isEmpty());
        EXPECT_TRUE(now->keyword().isEmpty());
    }
    if (auto *now = Registry::instance().find<SelfResearchLogic>()) {
        EXPECT_FALSE(now->userRatings.contains(rated));
        EXPECT_TRUE(now->shownAnswerIds.isEmpty());
    }
    if (auto *now = Registry::instance().find<AISubjectLogic>()) {
        EXPECT_TRUE(now->shownAnswerIds.isEmpty());
    }
    WebSocketService::resetInstance();
}
