/*
 * Tests the update check at three levels: the comparison of two version strings, the parsing of
 * the published version's JSON, and the whole check against a stub server. The first two are
 * called directly and report unusable input by throwing AppError. The service tests set the
 * application's own version first, because that is what the server's answer is compared with.
 * There an unusable answer ends as no offer plus one console line.
 */
#include "login_fixture.h"
#include "models/version_info.h"
#include "services/version_service.h"
#include "toolkit/app_error.h"

#include <QCoreApplication>

TEST(VersionCompare, ComparesThreeNumericPartsInOrder)
{
    struct Case
    {
        // Plain C strings can be streamed into the failure message as they are; the call converts
        // them to QString.
        const char *current;
        const char *latest;
        bool newer;
    };
    // "vv1.4" loses both leading letters and reads as 1.4.0, newer than 1.3.1 because 4 > 3.
    // "1.3.01" is equal, since 01 converts to 1.
    const Case cases[] = {
        {"1.3.1", "v1.3.2", true},  {"1.3.1", "1.3", false},       // read as 1.3.0
        {"1.3.1", "1.3.1", false},  {"1.3.1", "1.3.1.9", false},   // a fourth part is never looked at
        {"1.9.9", "1.10.0", true},                                 // numbers, not text
        {"1.10.0", "1.9.9", false}, {"1.3.1", "2.0.0-beta", true}, // the first part decides before the third is parsed
        {"1.3.1", "1.2.9", false},  {"v1.3.1", "vv1.4", true},     {"1.3", "1.3.0", false}, {"1.3.1", "1.3.01", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionService::_compareVersions(QString::fromUtf8(c.current), QString::fromUtf8(c.latest)), c.newer)
            << c.current << " vs " << c.latest;
}

TEST(VersionCompare, APartThatIsReachedAndNotANumberFails)
{
    struct Case
    {
        const char *current;
        const char *latest;
    };
    // "1.3.1-beta" ties on 1 and 3, so its third part "1-beta" is reached and fails. An empty
    // string fails at its first part, whereas a part missing at the end, as in "1.3", counts as 0.
    const Case cases[] = {
        {"1.3.1", "1.3.1-beta"}, {"1.3.1", "1.x.0"},
        {"1.3.1", ""},           {"1.3.1", "V1.3.2"}, // only a lower-case v is removed
        {"", "1.3.1"},
    };
    for (const Case &c : cases)
        EXPECT_THROW(VersionService::_compareVersions(QString::fromUtf8(c.current), QString::fromUtf8(c.latest)),
                     AppError)
            << c.current << " vs " << c.latest;
}

TEST(VersionInfoJson, BothMembersMustBeStrings)
{
    const VersionInfo info =
        VersionInfo::fromJson(json::parse(R"({"app_version":"1.4.0","app_url_win":"https://x/s.exe"})"));
    EXPECT_EQ(info.appVersion, QStringLiteral("1.4.0"));
    EXPECT_EQ(info.appUrlWin, QStringLiteral("https://x/s.exe"));
    // Wrong type, missing member, null member, array and bare null. The texts are valid JSON, so
    // the throw comes from fromJson and not from the parser.
    for (const char *bad : {R"({"app_version":140,"app_url_win":"u"})", R"({"app_version":"1.4.0"})",
                            R"({"app_version":"1.4.0","app_url_win":null})", R"([1])", "null"})
        EXPECT_THROW(VersionInfo::fromJson(json::parse(bad)), AppError) << bad;
}

namespace {
struct VersionServiceTest : LoginFixture
{
    // The application version is shared by the whole process, so it is put back for the tests that
    // run afterwards.
    QString savedVersion;
    void SetUp() override
    {
        LoginFixture::SetUp();
        savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3.1"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(savedVersion);
        LoginFixture::TearDown();
    }
};
} // namespace

TEST_F(VersionServiceTest, ANewerPublishedVersionIsOfferedAndOthersAreNot)
{
    struct Case
    {
        const char *name;
        StubReply reply;
        std::optional<QString> offered;
        // Tells a failed check from one that found nothing newer: both return nullopt, but the
        // failed one writes a line.
        bool errorLine;
    };
    const Case cases[] = {
        {"newer",
         {200, envelope(R"({"app_version":"1.3.2","app_url_win":"http://h/setup.exe"})")},
         QStringLiteral("1.3.2"),
         false},
        {"equal",
         {200, envelope(R"({"app_version":"1.3.1","app_url_win":"http://h/setup.exe"})")},
         std::nullopt,
         false},
        {"unparsable third part",
         {200, envelope(R"({"app_version":"1.3.1-rc","app_url_win":"u"})")},
         std::nullopt,
         true},
        {"data not an object", {200, envelope(R"("1.4.0")")}, std::nullopt, true},
        {"version a number", {200, envelope(R"({"app_version":2,"app_url_win":"u"})")}, std::nullopt, true},
        {"error envelope", {200, R"({"code":7,"msg":"无版本"})"}, std::nullopt, true},
        {"server error", {502, "bad gateway", "text/plain"}, std::nullopt, true},
    };
    for (const Case &c : cases) {
        server.onReply("/admin/config/version", c.reply);
        // A new capture for each case, so the count below covers one check.
        ConsoleCapture console;
        const std::optional<VersionInfo> info = run(VersionService::instance().checkForUpdates());
        EXPECT_EQ(info ? std::optional<QString>(info->appVersion) : std::nullopt, c.offered) << c.name;
        EXPECT_EQ(console.matching(QStringLiteral("检查更新失败: ")).size(), c.errorLine ? 1 : 0) << c.name;
    }
    // The cases send the same request, so looking at the first is enough.
    const StubRequest request = server.requests("/admin/config/version").first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/admin/config/version?app=student");
}

TEST_F(VersionServiceTest, TheRunningVersionComesFromTheApplication)
{
    EXPECT_EQ(run(VersionService::instance()._getCurrentVersion()), QStringLiteral("1.3.1"));
    // 1.3.2 would be offered to the 1.3.1 set in SetUp but not to 1.3.5, so this fails if the
    // service keeps the version it read earlier.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3.5"));
    server.onData("/admin/config/version", R"({"app_version":"1.3.2","app_url_win":"http://h/setup.exe"})");
    EXPECT_FALSE(run(VersionService::instance().checkForUpdates()).has_value());
}
