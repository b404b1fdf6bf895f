// The lecture list controller against the development backend: the request it
// sends, the rows and total it keeps, the loading flag, and its failure toasts.
#include "app/home/pages/lecture/logic.h"
#include "documents_fixture.h"
#include "toolkit/registry.h"

namespace {

using namespace documents_test;

// Drives a LectureLogic with no screen around it. The usual path is load(), which starts a find
// and waits for the loading flag to drop; the tests then compare the queries the server recorded,
// the rows and total the controller kept, and the toasts collected on the way. Tests about the
// time in between call find directly and wait for their own conditions.
struct LectureListTest : DocumentsTest
{
    LectureLogic *logic = nullptr;

    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The loading flag outlasts the rows by this time, so 40 ms keeps load() short; the test
        // that looks at the gap raises it to 150.
        timing->lectures.settleMs = 40;
        logic = Registry::instance().put<LectureLogic>();
    }
    // Runs find and waits until the loading flag drops.
    void load(int size, int page)
    {
        logic->find(size, page);
        // This relies on find raising the flag before it returns; otherwise the wait would pass at
        // once. A timeout leaves only load(), so the calling test still runs its own checks.
        ASSERT_TRUE(waitUntil([this] { return !logic->isLoading(); }));
    }
    QList<qint64> rowIds() const
    {
        QList<qint64> ids;
        for (const json &row : logic->lectures)
            ids << jsonInt(row, "id");
        return ids;
    }
};

TEST_F(LectureListTest, FindAsksForThePageWithKeywordAndMajorAndKeepsTheAnswer)
{
    load(15, 2);
    logic->keyword = QStringLiteral("面试");
    load(15, 1);
    const auto requests = lectureListRequests();
    ASSERT_EQ(requests.size(), 2);
    struct Expected
    {
        const char *page;
        const char *keyword;
    };
    const Expected expected[] = {{"2", ""}, {"1", "面试"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The whole map is compared, so an extra or missing parameter fails as well. Major and job
        // code were never set here, yet they are sent, as "0" and as an empty value.
        const QMap<QString, QString> query{{QStringLiteral("page"), QString::fromUtf8(expected[i].page)},
                                           {QStringLiteral("pageSize"), QStringLiteral("15")},
                                           {QStringLiteral("keyword"), QString::fromUtf8(expected[i].keyword)},
                                           {QStringLiteral("major_id"), QStringLiteral("0")},
                                           {QStringLiteral("job_code"), QString()}};
        EXPECT_EQ(requests.at(i).query, query);
    }
    EXPECT_EQ(logic->page(), 1);
    EXPECT_EQ(logic->pageSize(), 15);
    // Without this, an empty answer would pass the loop over the rows below.
    ASSERT_FALSE(logic->lectures.isEmpty());
    EXPECT_LT(logic->total(), 46) << "only the matches are counted";
    for (const json &row : logic->lectures)
        EXPECT_TRUE(jsonString(row, "name").contains(QStringLiteral("面试"))) << jsonText(row).toStdString();
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(LectureListTest, RowsAreTheRequestedPageAsTheServerSentThem)
{
    load(15, 2);
    // Page 2 of 15 starts at (2 - 1) * 15 + 1 = 16 and ends at 30.
    EXPECT_EQ(rowIds(), (QList<qint64>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(logic->total(), 46);
    load(15, 4);
    // 46 rows fill three pages of 15 and leave one row for page 4.
    EXPECT_EQ(rowIds(), QList<qint64>({46}));
    const json &row = logic->lectures.at(0);
    for (const ColumnData &c : logic->columns)
        EXPECT_TRUE(row.contains(sstr(c.key))) << c.key.toStdString();
}

TEST_F(LectureListTest, LoadingHoldsUntilAMomentAfterTheRowsArrive)
{
    timing->lectures.settleMs = 150;
    logic->find(15, 1);
    // Nothing waits between find and these two checks, so they see the state find itself leaves,
    // before an answer can be handled.
    EXPECT_TRUE(logic->isLoading());
    EXPECT_TRUE(logic->lectures.isEmpty()) << "emptied at once";
    ASSERT_TRUE(waitUntil([this] { return logic->lectures.size() == 15; }));
    EXPECT_TRUE(logic->isLoading()) << "the spinner stays a moment after the rows";
    EXPECT_EQ(logic->total(), 46);
    ASSERT_TRUE(waitUntil([this] { return !logic->isLoading(); }));
    EXPECT_EQ(rowIds().first(), 1);
}

TEST_F(LectureListTest, FailuresEndLoadingWithAToastAndKeepTheTotal)
{
    load(15, 1);
    ASSERT_EQ(logic->total(), 46);
    struct Case
    {
        const char *what;
        devserver::Fault fault;
        QStringList toasts;
    };
    devserver::Fault serverError;
    serverError.code = 7;
    serverError.msg = QStringLiteral("服务繁忙");
    devserver::Fault notObjects = dataFault({{"list", json::array({1, 2})}, {"total", 2}});
    // A missing list gives one toast with its own text. A server error gives two, the bare message
    // and then the prefixed one. A malformed row gives only the prefixed one, naming the type of
    // the first bad entry, here the number 1.
    const Case cases[] = {
        {"answer without a list", dataFault({{"total", 3}}), {QStringLiteral("未获取到讲义数据")}},
        {"answer without data", dataFault(nullptr), {QStringLiteral("未获取到讲义数据")}},
        {"server error", serverError, {QStringLiteral("服务繁忙"), QStringLiteral("获取讲义列表失败: 服务繁忙")}},
        {"rows that are not objects",
         notObjects,
         {QStringLiteral("获取讲义列表失败: a lecture is number, not an object")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Toasts pile up across loads, so the last case's must go before this one's are compared.
        toasts.clear();
        server->injectFault(QStringLiteral("/student/lecture/lecture"), c.fault);
        ConsoleCapture console;
        load(15, 2);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_TRUE(logic->lectures.isEmpty());
        EXPECT_EQ(logic->total(), 46) << "the pager keeps its pages";
        // Only the prefixed failures are also looked for on the console; the missing-list cases
        // end in another text and skip this.
        if (c.toasts.last().startsWith(QStringLiteral("获取讲义列表失败"))) {
            EXPECT_TRUE(console.contains(c.toasts.last()));
        }
    }
}

TEST_F(LectureListTest, HttpFailureNamesTheError)
{
    devserver::Fault status;
    status.httpStatus = 500;
    server->injectFault(QStringLiteral("/student/lecture/lecture"), status);
    load(15, 1);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("获取讲义列表失败: "))) << toasts.first().toStdString();
    // The error's wording is left open, but something must follow the prefix.
    EXPECT_GT(toasts.first().size(), QStringLiteral("获取讲义列表失败: ").size());
}

TEST_F(LectureListTest, AnOlderAnswerArrivingLateIsDropped)
{
    devserver::Fault slow;
    slow.delayMs = 300;
    server->injectFault(QStringLiteral("/student/lecture/lecture"), slow);
    logic->find(15, 1); // answered late
    // The delay is meant for page 1. Waiting until that request has reached the server keeps page
    // 2 from overtaking it and meeting the delay instead.
    ASSERT_TRUE(waitUntil([this] { return lectureListRequests().size() == 1; }, "the slow request at the server"));
    logic->find(15, 2);
    ASSERT_TRUE(waitUntil([this] { return lectureListRequests().size() == 2 && !logic->isLoading(); },
                          "the second page's answer"));
    // The slow answer comes and goes in this time.
    EXPECT_TRUE(expectQuiet(
        "the late answer taking the page", [&] { return logic->page() != 2 || rowIds().value(0) != 16; },
        300 + kQuietMs));
    EXPECT_EQ(logic->page(), 2);
    EXPECT_EQ(rowIds().first(), 16) << "the rows of the page last asked for";
    EXPECT_FALSE(logic->isLoading());
}

TEST_F(LectureListTest, ColumnsAreTheElevenFieldsOfWhichTwoHaveRoom)
{
    QStringList keys;
    QStringList labelsWithRoom;
    double width = 0;
    for (const ColumnData &c : logic->columns) {
        keys << c.key;
        // A column without width still belongs to the list and keeps its key; it just gets no room
        // in the table.
        if (c.width > 0)
            labelsWithRoom << c.label;
        width += c.width;
    }
    EXPECT_EQ(keys,
              (QStringList{"id", "name", "major_name", "job_code", "sort", "creator", "category", "size", "pagecount",
                           "status", "created_time"}));
    EXPECT_EQ(labelsWithRoom, (QStringList{QStringLiteral("讲义名称"), QStringLiteral("专业")}));
    EXPECT_EQ(width, 270);
}

} // namespace
