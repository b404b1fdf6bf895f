// Question records: strict member types, the decryption of title and answer with
// their failure markers, and the rated record's copy.
#include "app/home/pages/subject_bank/ai_subject/subject_model.h"
#include "app/home/pages/subject_bank/self_research/subject_model.h"
#include "bank_fixture.h"
#include "toolkit/app_error.h"

using namespace bank_test;

namespace {

// Turns the outcome of fromJson into a string: empty when the object parses, otherwise the text of
// the exception. Only exceptions derived from std::exception are caught; others end the test.
template <typename Model>
QString parseError(const json &object)
{
    try {
        Model::fromJson(object);
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return {};
}

} // namespace

// Both record types must accept and refuse the same inputs, so each row is parsed twice, once per
// model.
TEST(SubjectModelParse, MemberTypesAreStrict)
{
    struct Case
    {
        const char *json;
        bool parses;
    };
    // Missing and null members are accepted, and a whole number will do for the double avg_rating.
    // Nothing else is converted: the string "7" is no id, 7.5 is no integer, and a root that is an
    // array or a string fails as well.
    const QList<Case> cases = {
        {R"({})", true},
        {R"({"id":7,"title":"t","avg_rating":4.5,"rating_count":2,"subject_category":3})", true},
        {R"({"id":null,"title":null,"avg_rating":null})", true},
        {R"({"avg_rating":4})", true},
        {R"({"id":"7"})", false},
        {R"({"id":7.5})", false},
        {R"({"title":5})", false},
        {R"({"title_encr":["x"]})", false},
        {R"({"answer":true})", false},
        {R"({"cate":1})", false},
        {R"({"level":1})", false},
        {R"({"major_code":1})", false},
        {R"({"tag":{}})", false},
        {R"({"author":1})", false},
        {R"({"belong_year":2024})", false},
        {R"({"subject_category":"3"})", false},
        {R"({"rating_count":1.5})", false},
        {R"({"avg_rating":"4.5"})", false},
        {R"([])", false},
        {R"("x")", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // The text itself is valid JSON in each row, so a failure comes from fromJson and not from
        // the parser.
        const json object = json::parse(c.json);
        EXPECT_EQ(parseError<ai_subject::SubjectModel>(object).isEmpty(), c.parses);
        EXPECT_EQ(parseError<self_research::SubjectModel>(object).isEmpty(), c.parses);
    }
}

TEST(SubjectModelParse, FieldsDefaultsAndRatings)
{
    // Each member has its own value, so two fields read from swapped keys would show. The average
    // is written as the integer 4 and must arrive as the double 4.0.
    const json full = json::parse(R"({"id":12,"title":"标题","title_encr":"E1","answer":"答","answer_encr":"E2",
        "cate":"operation","level":"中级","major_code":"0801","subject_category":3,"tag":"t","author":"王老师",
        "belong_year":"2024","avg_rating":4,"rating_count":9,"user_rating":2})");
    const auto rated = self_research::SubjectModel::fromJson(full);
    EXPECT_EQ(rated.id, 12);
    EXPECT_EQ(rated.title, "标题");
    EXPECT_EQ(rated.titleEncr, "E1");
    EXPECT_EQ(rated.answer, "答");
    EXPECT_EQ(rated.answerEncr, "E2");
    EXPECT_EQ(rated.cate, "operation");
    EXPECT_EQ(rated.level, "中级");
    EXPECT_EQ(rated.majorCode, "0801");
    EXPECT_EQ(rated.subjectCategory, 3);
    EXPECT_EQ(rated.tag, "t");
    EXPECT_EQ(rated.author, "王老师");
    EXPECT_EQ(rated.belongYear, "2024");
    EXPECT_DOUBLE_EQ(rated.avgRating, 4.0);
    EXPECT_EQ(rated.ratingCount, 9);
    EXPECT_EQ(rated.userRating, 2);

    // An empty object yields a usable record: numbers default to 0 and texts to the empty string.
    const auto empty = self_research::SubjectModel::fromJson(json::object());
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.title, "");
    EXPECT_DOUBLE_EQ(empty.avgRating, 0.0);
    EXPECT_EQ(empty.userRating, 0);

    // The AI record never reads "user_rating", whatever it holds.
    EXPECT_EQ(parseError<ai_subject::SubjectModel>(json::parse(R"({"user_rating":"not a number"})")), "");
    // The rated record does read this member, and with the same strictness: the string "4" is
    // refused as a rating.
    EXPECT_NE(parseError<self_research::SubjectModel>(json::parse(R"({"user_rating":"4"})")), "");
}

TEST(SubjectModelParse, CopyWithChangesOnlyTheRating)
{
    const auto record =
        self_research::SubjectModel::fromJson(json::parse(R"({"id":5,"title":"t","avg_rating":2.5,"user_rating":0})"));
    const auto copy = record.copyWith(3);
    EXPECT_EQ(copy.userRating, 3);
    EXPECT_EQ(record.userRating, 0);
    // Setting the rating back to 0 must give a record equal to the first one, which shows that
    // copyWith carried the other compared fields over unchanged.
    EXPECT_TRUE(copy.copyWith(0) == record);
}

struct SubjectDecryptTest : BankTest
{
    // Picks out the requests for the server's key piece, so a test can tell whether decryption had
    // to fetch it.
    QList<StubRequest> keyRequests() const { return requestsTo("/admin/config/config/encr"); }
};

TEST_F(SubjectDecryptTest, PlainWinsEncryptedOpensFailuresShowMarkers)
{
    // This is valid Base64, so it gets past decoding and fails later: 40 bytes less the 16 of the
    // IV leave 24, which is one and a half blocks.
    const std::string bad = QByteArray(40, 'A').toBase64().toStdString(); // an IV and a cut-off block
    struct Case
    {
        const char *name;
        json object;
        QString title;
        QString answer;
        QStringList lines; // console lines that start with these, in order
    };
    // Plain text beside a broken encrypted text must give no failure line, which shows that the
    // encrypted one is not even tried. The title and the answer fail independently: one gets its
    // marker while the other still opens. The two broken inputs fail at different steps, one at
    // Base64 decoding and one at the block length.
    const QList<Case> cases = {
        {"both plain, encrypted ignored",
         {{"title", "abc"}, {"title_encr", bad}, {"answer", "def"}, {"answer_encr", bad}},
         "abc",
         "def",
         {}},
        {"both encrypted",
         {{"title_encr", encryptText("问：为何报考")}, {"answer_encr", encryptText("答：兴趣")}},
         QStringLiteral("问：为何报考"),
         QStringLiteral("答：兴趣"),
         {}},
        {"nothing at all", json::object(), "", "", {}},
        {"title fails, answer opens",
         {{"title_encr", bad}, {"answer_encr", encryptText("答")}},
         QStringLiteral("【题目解密失败】"),
         QStringLiteral("答"),
         {QStringLiteral("解密题目失败: ")}},
        {"title opens, answer fails",
         {{"title_encr", encryptText("题")}, {"answer_encr", "not base64!"}},
         QStringLiteral("题"),
         QStringLiteral("【答案解密失败】"),
         {QStringLiteral("解密答案失败: ")}},
        {"both fail, title first",
         {{"title_encr", bad}, {"answer_encr", bad}},
         QStringLiteral("【题目解密失败】"),
         QStringLiteral("【答案解密失败】"),
         {QStringLiteral("解密题目失败: "), QStringLiteral("解密答案失败: ")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out of the count below.
        ConsoleCapture console;
        const auto record = self_research::SubjectModel::fromJson(c.object);
        const auto opened = run(self_research::SubjectModel::decrypt(record));
        EXPECT_EQ(opened.title, c.title);
        EXPECT_EQ(opened.answer, c.answer);
        // Everything else, the encrypted texts included, is copied unchanged.
        auto expected = record;
        expected.title = c.title;
        expected.answer = c.answer;
        EXPECT_TRUE(opened == expected);
        // Keeps just the lines that report a failed decryption, so other console output does not
        // disturb the count or the order.
        QStringList failures;
        for (const QString &line : console.lines())
            if (line.startsWith(QStringLiteral("解密")))
                failures << line;
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(failures.size(), c.lines.size());
        for (int i = 0; i < failures.size(); ++i)
            EXPECT_TRUE(failures[i].startsWith(c.lines[i])) << failures[i].toStdString();

        // The AI record must show the same texts and markers. It runs after the console lines were
        // collected, so its own failure lines do not enter the count.
        const auto ai = run(ai_subject::SubjectModel::decrypt(ai_subject::SubjectModel::fromJson(c.object)));
        EXPECT_EQ(ai.title, c.title);
        EXPECT_EQ(ai.answer, c.answer);
    }
    EXPECT_TRUE(keyRequests().isEmpty()); // the key piece came from the cache
}

TEST_F(SubjectDecryptTest, APlainTitleNeedsNoKeyEvenWithoutACache)
{
    // A new backend and no expiry leave the cache empty, so an attempt to open title_encr would
    // have to ask the server for the key piece, and the request check at the end would see it.
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    PreferenceStore::instance().remove(EncryptionUtil::kExpiryKey);
    const json object = {{"title", "abc"}, {"title_encr", encryptText("x")}, {"answer", "d"}};
    const auto opened = run(ai_subject::SubjectModel::decrypt(ai_subject::SubjectModel::fromJson(object)));
    EXPECT_EQ(opened.title, "abc");
    EXPECT_TRUE(keyRequests().isEmpty());
}
