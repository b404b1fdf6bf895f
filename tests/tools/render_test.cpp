// The screenshot tour of the three pages inside the home frame, at each design
// size, filled with the backend's data. Set TESSARY_SHOTS_DIR to keep the pictures.
#include "../home/home_fixture.h"
#include "api/student_api.h"
#include "app/home/features.h"
#include "app/home/pages/psyc/answer_button.h"
#include "app/home/pages/psyc/logic.h"
#include "app/home/pages/settings/view.h"
#include "app/home/pages/user_guide/logic.h"
#include "app/home/pages/user_guide/url_launcher.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "gui/toast.h"
#include "support/screenshot.h"
#include "toolkit/registry.h"
#include "tools_fixture.h"

#include <QLabel>

namespace {

// Walks the guide, settings and questionnaire pages inside the home frame and keeps a picture of
// each state, once per design size. Each state is forced by queueing a backend fault and then
// clicking a row or calling the page's controller, so the fault must be in place before that step.
// Waits on the view come before most pictures, and toasts are closed where they would cover it.
// The rounds share one backend, which lives from SetUp to TearDown.
const QString kTwentyOne = QStringLiteral("负责国企行政岗位的日常文书与会务工作等事项");

class ToolsRenderTest : public HomeFrameTest
{
protected:
    std::unique_ptr<devserver::DevServer> backend;
    // The label of the design size in progress; keep() appends it to the picture's name, so it has
    // to be set before the first picture of a round.
    QString size;

    void SetUp() override
    {
        HomeFrameTest::SetUp();
        backend = std::make_unique<devserver::DevServer>();
        ASSERT_TRUE(backend->start());
        // Taken after the start and before any page opens, so that requests go to this test's own
        // backend.
        ConfigUtil::fullUrl = backend->origin();
        // Keeps the failure step short, as its three attempts wait between each other.
        timing->tools.pullRetryDelayMs = 30;
        // Reports that the address could not be opened, which brings up the snack bar and starts
        // no browser.
        UrlLauncher::setOpener([](const QUrl &) { return false; });
    }
    void TearDown() override
    {
        // The frame and its pages go first, while the backend still exists to take their last
        // requests; the backend is destroyed after the pump.
        HomeFrameTest::TearDown();
        pump(100); // requests of the closed pages end against the backend before it goes: nothing to await
        backend.reset();
        UrlLauncher::setOpener({});
    }
    void keep(const QString &name) { keepShot(window.get(), QStringLiteral("%1_%2").arg(name, size)); }
    // Without data and without a code only the delay acts, and the backend's own reply comes
    // through late. A json null as data is different: it replaces the reply's data with null.
    void inject(const QString &path, std::optional<json> data, int delayMs = 0, std::optional<int> code = {},
                int times = 1)
    {
        devserver::Fault fault;
        fault.data = std::move(data);
        fault.delayMs = delayMs;
        fault.code = code;
        fault.msg = QStringLiteral("服务维护中");
        fault.times = times;
        backend->injectFault(path, fault);
    }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        // Searches the current page alone, so a widget of the same name on another tab is not
        // found; without a page the result is null.
        return currentPage() ? currentPage()->findChild<T *>(name) : nullptr;
    }
    QWidget *page(const QString &name) const { return find(name); }
    bool visible(const QString &name) const
    {
        QWidget *w = find(name);
        return w && w->isVisible();
    }
};

} // namespace

TEST_F(ToolsRenderTest, EveryViewAtEachDesignSize)
{
    for (const ScreenSize &design : ScreenSize::options()) {
        SCOPED_TRACE(design.label.toStdString());
        size = design.label;
        // Clears the pages of the previous size before the new size and login apply.
        closeAll();
        useDesignSize(design);
        logInAsStudent(*backend, 0, QStringLiteral("本地记录"));
        // The repeated part adds 11 * 12 = 132 characters, so the card is drawn with a long
        // address.
        const QString address =
            QStringLiteral("https://docs.example.com/tessary/student/") + QStringLiteral("user-guide-").repeated(12);
        // Both delays of 1500 ms are queued before the home page opens, so that the loading views
        // are still up when their pictures are taken.
        inject(QStringLiteral("/student/info"), json{{"work_content", sstr(kTwentyOne)}}, 1500);
        inject(QStringLiteral("/admin/config/config/user_guide"), json{{"user_guide", sstr(address)}}, 1500);
        openHome();

        // Loading views.
        clickRow(feature(FeatureId::Settings).label);
        keep(QStringLiteral("settings_loading"));
        clickRow(feature(FeatureId::UserGuide).label);
        EXPECT_TRUE(visible(QStringLiteral("guide_loading")));
        keep(QStringLiteral("guide_loading"));

        // The guide's card, and the snack bar of an address that cannot be opened.
        auto *guide = Registry::instance().find<UserGuideLogic>();
        ASSERT_TRUE(waitUntil([&] { return !guide->isLoading() && visible(QStringLiteral("guide_card_view")); },
                              "the guide's card"));
        QWidget *card = find(QStringLiteral("guide_card"));
        EXPECT_EQ(card->width(), adapter().w(600));
        keep(QStringLiteral("guide_card"));
        click(find(QStringLiteral("open_in_browser")));
        keep(QStringLiteral("guide_snack_bar"));
        // Hidden by hand so that it does not appear in the pictures that follow.
        page(QStringLiteral("snack_bar"))->hide();
        // A number in place of the address text leads to the error view; the empty text further
        // down leads to the empty view instead.
        inject(QStringLiteral("/admin/config/config/user_guide"), json{{"user_guide", 5}});
        run(guide->loadUserGuide(), "the failed reload of the guide");
        Toast::instance().closeAll();
        keep(QStringLiteral("guide_error"));
        inject(QStringLiteral("/admin/config/config/user_guide"), json{{"user_guide", ""}});
        run(guide->loadUserGuide(), "the empty reload of the guide");
        keep(QStringLiteral("guide_empty"));

        // The settings form with the message of a loaded text past the limit.
        clickRow(feature(FeatureId::Settings).label);
        auto *settings = qobject_cast<SettingsPage *>(currentPage());
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !settings->isLoading(); }, "the settings load"));
        Toast::instance().closeAll();
        // Saving makes the form check the loaded text. kTwentyOne has 21 characters, one past the
        // limit of 20, so the message must appear.
        click(find(QStringLiteral("save")));
        EXPECT_TRUE(waitUntil([&] { return visible(QStringLiteral("work_content_error")); }, "the field's message"));
        EXPECT_EQ(find<QLabel>(QStringLiteral("work_content_error"))->text(), QStringLiteral("工作内容不能超过20字"));
        keep(QStringLiteral("settings_message"));

        // The questionnaire: a question, the loading view, the failure text, both completion views.
        clickRow(feature(FeatureId::Psychology).label);
        auto *psy = Registry::instance().find<PsychologyLogic>();
        ASSERT_TRUE(waitUntil([&] { return visible(QStringLiteral("psy_question")); }, "the first question"));
        // The page is built when its tab first shows, so its layout settles a moment later.
        EXPECT_TRUE(waitUntil(
            [&] {
                for (const char *letter : {"A", "B", "C"}) {
                    auto *button = find<AnswerButton>(QStringLiteral("answer_%1").arg(QLatin1String(letter)));
                    // A button lower than its text needs at the present width would be pictured
                    // with the text cut off.
                    if (button->height() < button->heightForWidth(button->width()))
                        return false;
                }
                return true;
            },
            "the whole answers laid out", 2000));
        // The width is capped at 1000 design units, scaled by the adapter to the size in progress.
        EXPECT_LE(find(QStringLiteral("psy_question"))->width(), adapter().w(1000));
        Toast::instance().closeAll();
        keep(QStringLiteral("psy_question"));
        inject(QStringLiteral("/student/psyc/pull"), std::nullopt, 1000);
        psy->resetTest();
        EXPECT_TRUE(
            waitUntil([&] { return visible(QStringLiteral("psy_loading")); }, "the questionnaire's loading view"));
        keep(QStringLiteral("psy_loading"));
        ASSERT_TRUE(waitUntil([&] { return !psy->isLoading(); }, "the slow pull to end"));
        // Three failures are needed: with fewer, a later attempt would succeed and show a question
        // instead of the failure text.
        inject(QStringLiteral("/student/psyc/pull"), std::nullopt, 0, 7, 3);
        psy->resetTest();
        ASSERT_TRUE(waitUntil([&] { return visible(QStringLiteral("psy_failed")); }, "the failure text"));
        keep(QStringLiteral("psy_failed"));
        Toast::instance().closeAll();
        // Null questions end the pass; one completed pass still offers the retest, while the count
        // of 2 queued next takes it away.
        inject(QStringLiteral("/student/psyc/pull"), json{{"questions", nullptr}, {"complete_count", 1}});
        psy->resetTest();
        ASSERT_TRUE(waitUntil([&] { return visible(QStringLiteral("psy_finished")); }, "the completion view"));
        EXPECT_TRUE(visible(QStringLiteral("retest")));
        keep(QStringLiteral("psy_finished_retest"));
        inject(QStringLiteral("/student/psyc/pull"), json{{"questions", nullptr}, {"complete_count", 2}});
        psy->resetTest();
        // The completion view is already up from the step before, so the controller's state is
        // awaited too; otherwise the old view could end the wait.
        ASSERT_TRUE(waitUntil([&] { return psy->allPassesFinished() && visible(QStringLiteral("psy_finished")); },
                              "the final completion view"));
        EXPECT_FALSE(visible(QStringLiteral("retest")));
        keep(QStringLiteral("psy_finished_final"));
    }
}
