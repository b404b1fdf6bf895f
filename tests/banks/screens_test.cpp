// Both banks rendered at the three design sizes, in every state a student meets.
// Each picture is checked for clipped question texts and cards wider than their
// list; with TESSARY_SHOTS_DIR set, the pictures are also saved there as PNG.
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/ai_subject/view.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "app/home/pages/subject_bank/subject_card.h"
#include "bank_fixture.h"
#include "common/app_providers.h"
#include "gui/elided_label.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

using namespace bank_test;

namespace {

// Takes both bank pages through their loading, filled, error and empty states at each screen size
// and has every state drawn and measured by the same helper. Scripted replies bring each state
// about, with a delay where the loading view must last long enough to be drawn. The controllers
// live in the registry, not in the page, so each round removes the old one before it builds a
// page. The screen size is shared beyond a single test and is put back at the end.
const QStringList kQuestions = {
    QStringLiteral("请结合你应聘的岗位，谈谈你对“基层治理现代化”的理解，并说明你将如何在日常工作中推动相关举措落地。"),
    QStringLiteral("单位组织一次面向社区老年人的智能手机使用培训，领导把这项工作交给你负责，你会怎么做？"),
    QStringLiteral("有人说“年轻人要多到艰苦的地方去锻炼”，你怎么看？"),
    QStringLiteral("请简述你的专业知识如何运用到本岗位的实际工作中。"),
    QStringLiteral("工作中你与同事在方案上产生分歧，而截止时间临近，你会如何处理？请结合具体情境回答。"),
};
// The line breaks give four paragraphs, so an opened card grows tall and the wrapped text has real
// heights to check.
const QString kAnswer = QStringLiteral("一、明确目标：先了解培训对象的实际需求，确定培训内容以常用功能为主。\n"
                                       "二、精心准备：制定培训方案，准备图文并茂的操作手册，邀请志愿者一对一辅导。\n"
                                       "三、组织实施：分批次开展，现场耐心讲解，及时解答疑问，确保人人学会。\n"
                                       "四、总结提升：收集反馈，形成长效机制，定期回访巩固学习效果。");

// The index picks text, category and rating, each modulo 5: index 1 gives the second text,
// "professional" and 3.5, and index 5 starts over with the values of index 0. The ratings cover
// halves, a whole number, an uneven 2.3 and zero.
json richQuestion(qint64 id, int index, json extra = json::object())
{
    json q = {
        {"id", id},
        {"title_encr", encryptText(kQuestions[index % kQuestions.size()], char(id))},
        {"answer_encr", encryptText(kAnswer, char(id + 1))},
        {"cate",
         std::vector<std::string>{"fit_ability", "professional", "motivation", "operation", "teamwork"}[index % 5]},
        {"avg_rating", std::vector<double>{4.5, 3.5, 5, 2.3, 0}[index % 5]},
        {"rating_count", 12}};
    // Applied last, so a key in extra replaces a default of the same name or adds a new field.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q[it.key()] = it.value();
    return q;
}

struct ScreensTest : BankTest
{
    // Removed together with the fixture, so pictures outlast the test only when another directory
    // is given.
    QTemporaryDir scratch;
    QString dir;
    // Read while the fixture is constructed, before a test changes the size.
    ScreenSize saved = adapter().currentSize.get();

    void SetUp() override
    {
        BankTest::SetUp();
        // The AI bank's error state comes only after its retry, so a short delay saves time at
        // every size.
        timing->aiBank.retryDelayMs = 20;
        timing->aiBank.requestTimeoutMs = 3000;
        // The scratch path is used only when the variable is not set at all.
        dir = qEnvironmentVariable("TESSARY_SHOTS_DIR", scratch.path());
        QDir().mkpath(dir);
    }
    // The controllers go first, then the size returns to what it was, so that later tests do not
    // run at the last size drawn here.
    void TearDown() override
    {
        BankTest::TearDown();
        adapter().currentSize = saved;
    }

    // The tab area of the home frame at this design size.
    static QSize pageSize(const ScreenSize &size)
    {
        // The page gets 1440/1600 of the width and all but 90/900 of the height: a 1600 by 900
        // size gives 1440 by 810. Width is rounded, while a fraction in the height is dropped.
        return {qRound(1440 * size.width / 1600), int(size.height - 90 * size.height / 900)};
    }

    // Saves the picture and checks that no question text is cut and no card is
    // wider than the list that holds it.
    void shoot(QWidget *page, const QString &name)
    {
        // Layout passes come in a chain (a card that grows asks its list for another
        // pass): finish it before the sizes are judged.
        flushLayouts();
        const QImage image = page->grab().toImage();
        // A failed ASSERT leaves this helper only; the calling test goes on to its next state.
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
        // The search also finds lists on pages of a stack that are not in front. Those may never
        // have been laid out, so only visible ones are measured.
        for (auto *scroll : page->findChildren<QScrollArea *>()) {
            if (!scroll->isVisible() || !scroll->widget())
                continue;
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << name.toStdString();
            for (auto *card : scroll->widget()->findChildren<subject_bank::SubjectCard *>()) {
                // In Qt right() is left + width - 1, so a card 800 wide at position 0 ends at 799.
                EXPECT_LE(card->geometry().right(), scroll->widget()->width()) << name.toStdString();
                for (auto *text : card->findChildren<ElidedLabel *>())
                    if (text->isVisible()) {
                        // Asks for the height the text needs at its present width; a lower label
                        // would cut off lines.
                        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << name.toStdString();
                    }
            }
        }
        // Nothing squashed below the height it needs.
        for (auto *w : page->findChildren<QWidget *>())
            if (w->isVisible() && (qobject_cast<QTabBar *>(w) || qobject_cast<QPushButton *>(w))) {
                EXPECT_GE(w->height(), w->minimumSizeHint().height())
                    << name.toStdString() << " " << w->objectName().toStdString();
            }
        for (auto *label : page->findChildren<QLabel *>())
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
                // A label without word wrap cannot move text to another line, so it needs its full
                // hinted width; one pixel is allowed for rounding.
                EXPECT_GE(label->width(), label->sizeHint().width() - 1)
                    << name.toStdString() << " " << label->text().toStdString();
            }
    }
};

} // namespace

// The order of states matters: the filled list comes first, type 2 then fails because nothing is
// cached for it, and the retry button used for the empty state exists on the error view.
TEST_F(ScreensTest, AiBankInEveryState)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        adapter().currentSize = size;
        // The last round's page ended with the loop body. Without this removal the new page would
        // find the old controller and its finished batch, and no loading state would appear.
        Registry::instance().remove<AISubjectLogic>();
        pump(5); // the removed controller and its abandoned requests go: nothing to await
        const QString tag = QStringLiteral("ai_%1x%2_").arg(size.width).arg(size.height);

        json list = json::array();
        for (int i = 0; i < 5; ++i)
            list.push_back(richQuestion(100 + i, i));
        list[4]["title_encr"] = "AAAA"; // one text that cannot be opened
        // The 250 ms delay keeps the pass open while the loading picture is taken.
        server.enqueue({200, envelope({{"total", 128}, {"list", list}}), "application/json", 250});
        auto page = std::make_unique<AISubjectPage>();
        page->resize(pageSize(size));
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->logic() && page->logic()->isLoading.get(); }));
        shoot(page.get(), tag + "loading");
        ASSERT_TRUE(waitUntil([&] { return page->logic()->subjects.size() == 5; }));
        shoot(page.get(), tag + "answers_hidden");
        page->logic()->toggleAnswer(100);
        page->logic()->toggleAnswer(101);
        shoot(page.get(), tag + "answers_shown");
        // A scroll bar limits the value to its maximum, so any number this large means the very
        // bottom.
        page->findChild<QScrollArea *>(QStringLiteral("subject_list"))->verticalScrollBar()->setValue(100000);
        shoot(page.get(), tag + "answers_shown_scrolled");

        // One failure for the first attempt and one for the retry.
        server.enqueueJson(R"({"code":500,"msg":"服务繁忙"})");
        server.enqueueJson(R"({"code":500,"msg":"服务繁忙"})");
        page->findChild<QPushButton *>(QStringLiteral("type_tab_2"))->click();
        ASSERT_TRUE(
            waitUntil([&] { return !page->logic()->errorMessage.get().isEmpty() && !page->logic()->isLoading.get(); }));
        shoot(page.get(), tag + "error");

        server.enqueueJson(envelope({{"total", 0}, {"list", nullptr}}));
        page->findChild<QPushButton *>(QStringLiteral("retry_button"))->click();
        // Watches the flag alone, so it relies on loading being on by the time click() returns.
        ASSERT_TRUE(waitUntil([&] { return !page->logic()->isLoading.get(); }));
        shoot(page.get(), tag + "empty");
    }
}

TEST_F(ScreensTest, CategorisedBankInEveryState)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        adapter().currentSize = size;
        Registry::instance().remove<SelfResearchLogic>();
        pump(5); // the removed controller and its abandoned requests go: nothing to await
        const QString tag = QStringLiteral("self_%1x%2_").arg(size.width).arg(size.height);

        json list = json::array();
        for (int i = 0; i < 6; ++i)
            list.push_back(richQuestion(200 + i, i, i == 1 ? json{{"user_rating", 4}} : json::object()));
        // The categories are asked for before the first page of questions, so their reply has to
        // be first in the queue.
        server.enqueueJson(envelope({3, 7, 9, 12, 15, 18, 21, 24}));
        server.enqueue({200, envelope({{"total", 46}, {"list", list}}), "application/json", 200});
        auto page = std::make_unique<SelfResearchPage>();
        page->resize(pageSize(size));
        page->show();
        // Waits for the moment between the two replies: categories in, questions still on their
        // way because of their 200 ms delay. The picture then shows a loading list under finished
        // tabs.
        ASSERT_TRUE(waitUntil([&] {
            return page->logic() && !page->logic()->isLoadingCategories.get() && page->logic()->isLoading.get();
        }));
        shoot(page.get(), tag + "loading");
        ASSERT_TRUE(
            waitUntil([&] { return page->logic()->currentSubjects().size() == 6 && !page->logic()->isLoading.get(); }));
        shoot(page.get(), tag + "answers_hidden");
        page->logic()->toggleAnswer(200);
        shoot(page.get(), tag + "answers_shown_rated");

        // A single failure is queued here, against two for the AI bank.
        server.enqueue({500, "{}"});
        page->findChild<QPushButton *>(QStringLiteral("next_page"))->click();
        ASSERT_TRUE(
            waitUntil([&] { return !page->logic()->isLoading.get() && !page->logic()->errorMessage.get().isEmpty(); }));
        shoot(page.get(), tag + "page_error");

        server.enqueueJson(envelope({{"total", 0}, {"list", json::array()}}));
        page->findChild<QTabBar *>(QStringLiteral("category_tabs"))->setCurrentIndex(3);
        ASSERT_TRUE(waitUntil([&] { return !page->logic()->isLoading.get(); }));
        shoot(page.get(), tag + "empty");

        // The page goes before its controller, so no widget is left showing one that is being
        // removed. A new pair is needed because the categories are already loaded in the old one.
        page.reset();
        Registry::instance().remove<SelfResearchLogic>();
        pump(5); // the removed controller and its abandoned requests go: nothing to await
        server.enqueueJson(R"({"code":500,"msg":"服务繁忙"})");
        page = std::make_unique<SelfResearchPage>();
        page->resize(pageSize(size));
        page->show();
        ASSERT_TRUE(waitUntil([&] { return !page->logic()->isLoadingCategories.get(); }));
        shoot(page.get(), tag + "categories_error");
    }
}
