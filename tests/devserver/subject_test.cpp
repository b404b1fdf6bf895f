// The AI bank, the categorised bank and ratings; encrypted texts decrypt with the
// client's K1 and the served K2.
#include "../support/test_util.h"
#include "backend_client.h"
#include "devserver/seed_data.h"

namespace seed = devserver::seed;

namespace {

// Compares the question lists served over HTTP with the seed data, and checks how ratings are
// stored. The tests log in, fetch records, and pass titles and answers to shown(), which picks the
// plain text or decrypts with the key from servedKey(); the result is compared with the seed entry
// of the same id. The AI route hands out random batches, so its test gathers several, while the
// category lists are paged and carry the student's own rating beside the shared average and count.
QString str(const json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Logs in one student for each test; calls that take `as` may pass another student's token, and an
// empty one means the fixture's own.
struct SubjectTest : BackendTest
{
    QString token;
    void SetUp() override
    {
        BackendTest::SetUp();
        token = client->login(server);
    }
    // Page numbers start at 1 and the page size stays at 20; the result holds the list and the
    // total of the whole category, not of the page.
    json page(int category, int page, const QString &as = {})
    {
        const HttpResult reply = client->get(
            QStringLiteral("/student/subject/list"),
            {{"subject_category", QString::number(category)}, {"page", QString::number(page)}, {"pageSize", "20"}},
            as.isEmpty() ? token : as);
        EXPECT_EQ(reply.code(), 0) << reply.msg().toStdString();
        return reply.data();
    }
    // A page's records, by value: safe to loop over.
    json records(int category, int p, const QString &as = {}) { return page(category, p, as).at("list"); }
    // Asked of the server at each call, not kept, so a call after setServerKey() returns the new
    // key.
    QString servedKey()
    {
        return str(client->get(QStringLiteral("/admin/config/config/encr"), {}, token).data().at("server_key"));
    }
};

// The text a client shows for one of the two fields: the plain one when it is not
// empty, else the decryption of the encrypted one.
std::optional<QString> shown(const json &record, const char *plain, const char *encrypted, const QString &k2)
{
    if (record.contains(plain) && record.at(plain).is_string() && !record.at(plain).get<std::string>().empty())
        return str(record.at(plain));
    if (record.contains(encrypted) && record.at(encrypted).is_string()
        && !record.at(encrypted).get<std::string>().empty())
        return decryptText(str(record.at(encrypted)), k2);
    // With neither text present the result is an empty string, which cannot equal a seed text that
    // has content, so the comparison in the caller fails.
    return QString();
}

} // namespace

TEST_F(SubjectTest, AiBatchesOfBothTypesMixPlainAndEncryptedTexts)
{
    const QString k2 = servedKey();
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Counted over four batches of five, so the 20 titles for each type must include at least
        // one encrypted and one plain.
        int encrypted = 0;
        int plain = 0;
        // Several batches, since each is a random pick.
        for (int round = 0; round < 4; ++round) {
            const HttpResult reply =
                client->get(QStringLiteral("/student/subject/ai"),
                            {{"page", "1"}, {"pageSize", "5"}, {"type", QString::number(type)}}, token);
            ASSERT_EQ(reply.code(), 0);
            EXPECT_TRUE(reply.data().at("total").is_number_integer());
            const json &list = reply.data().at("list");
            ASSERT_EQ(list.size(), 5u);
            for (const json &record : list) {
                const seed::Subject *expected = nullptr;
                // The batch is a random pick, so the seed entry is found by id; `expected` points
                // into the list that aiSubjects() returns, which therefore has to outlive this
                // loop.
                for (const seed::Subject &s : seed::aiSubjects(type)) {
                    if (s.id == record.at("id").get<int>())
                        expected = &s;
                }
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(shown(record, "title", "title_encr", k2), expected->title);
                EXPECT_EQ(shown(record, "answer", "answer_encr", k2), expected->answer);
                EXPECT_FALSE(record.contains("user_rating"));
                (str(record.at("title")).isEmpty() ? encrypted : plain) += 1;
            }
        }
        EXPECT_GT(encrypted, 0);
        EXPECT_GT(plain, 0);
    }
}

TEST_F(SubjectTest, AiBatchRefusesAnUnknownType)
{
    // The null string at the end stands for no type parameter at all; the others are sent as they
    // are.
    for (const QString &type : {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("x"), QString()}) {
        SCOPED_TRACE(type.toStdString());
        QList<QPair<QString, QString>> query = {{"page", "1"}, {"pageSize", "5"}};
        if (!type.isNull())
            query.append({"type", type});
        EXPECT_EQ(client->get(QStringLiteral("/student/subject/ai"), query, token).code(), 7);
    }
}

TEST_F(SubjectTest, CategoriesAndPagesOfTwenty)
{
    const HttpResult reply = client->get(QStringLiteral("/student/subject/categories"), {}, token);
    ASSERT_EQ(reply.code(), 0);
    const json &categories = reply.data();
    ASSERT_TRUE(categories.is_array());
    ASSERT_GE(categories.size(), 3u);
    std::optional<int> big;
    for (const json &c : categories) {
        ASSERT_TRUE(c.is_number_integer());
        if (page(c.get<int>(), 1).at("total").get<int>() == 41)
            big = c.get<int>();
    }
    ASSERT_TRUE(big.has_value());
    // 41 questions: 20, 20 and 1, each id once.
    QSet<int> ids;
    // Page 4 lies past the end: an empty list with the same total, not an error.
    const int sizes[] = {20, 20, 1, 0};
    for (int p = 1; p <= 4; ++p) {
        const json data = page(*big, p);
        EXPECT_EQ(data.at("total").get<int>(), 41);
        EXPECT_EQ(int(data.at("list").size()), sizes[p - 1]);
        for (const json &record : data.at("list"))
            ids.insert(record.at("id").get<int>());
    }
    // 20 + 20 + 1 records give 41 only if no id appears on two pages.
    EXPECT_EQ(ids.size(), 41);
}

TEST_F(SubjectTest, CategorisedRecordsCarryTheirFieldsAndDecrypt)
{
    const QString k2 = servedKey();
    const QSet<QString> table = {QStringLiteral("fit_ability"), QStringLiteral("professional"),
                                 QStringLiteral("motivation"), QStringLiteral("operation")};
    // Each flag notes that some record showed the case; the checks after the loops then prove that
    // the seed data covers it.
    bool outside = false, rated = false, unrated = false, wholeAverage = false, fractional = false, encrypted = false;
    for (int category : seed::subjectCategories()) {
        for (int p = 1; p <= 3; ++p) {
            for (const json &record : records(category, p)) {
                const seed::Subject *expected = seed::findCategorySubject(record.at("id").get<int>());
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(shown(record, "title", "title_encr", k2), expected->title);
                EXPECT_EQ(shown(record, "answer", "answer_encr", k2), expected->answer);
                encrypted = encrypted || expected->encryptTitle || expected->encryptAnswer;
                EXPECT_EQ(record.at("subject_category").get<int>(), category);
                outside = outside || !table.contains(str(record.at("cate")));
                const int mine = record.at("user_rating").get<int>();
                (mine > 0 ? rated : unrated) = true;
                const json &average = record.at("avg_rating");
                // The average may come as an integer or as a fraction, and both forms must occur;
                // get<double>() reads either.
                ASSERT_TRUE(average.is_number());
                EXPECT_GE(average.get<double>(), 0.0);
                EXPECT_LE(average.get<double>(), 5.0);
                (average.is_number_integer() ? wholeAverage : fractional) = true;
            }
        }
    }
    EXPECT_TRUE(outside);
    EXPECT_TRUE(rated);
    EXPECT_TRUE(unrated);
    EXPECT_TRUE(wholeAverage);
    EXPECT_TRUE(fractional);
    EXPECT_TRUE(encrypted);
}

TEST_F(SubjectTest, TextsFollowANewServerKey)
{
    const QString oldKey = servedKey();
    server.setServerKey(QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="));
    const QString newKey = servedKey();
    // With equal keys the check under the old key below could not hold.
    ASSERT_NE(oldKey, newKey);
    const int category = seed::subjectCategories().first();
    for (const json &record : records(category, 1)) {
        // Records with a plain title say nothing about the key, so they are skipped.
        if (!record.contains("title_encr") || !record.at("title_encr").is_string()
            || str(record.at("title_encr")).isEmpty())
            continue;
        const QString cipher = str(record.at("title_encr"));
        EXPECT_EQ(decryptText(cipher, newKey), seed::findCategorySubject(record.at("id").get<int>())->title);
        // Under the old key the padding check fails (or, rarely, garbage comes out).
        EXPECT_NE(decryptText(cipher, oldKey), seed::findCategorySubject(record.at("id").get<int>())->title);
    }
}

TEST_F(SubjectTest, RatingsAreRecordedPerStudentAndMoveTheAverage)
{
    const int category = seed::subjectCategories().first();
    const QString other = client->login(server, 1);
    // A question nobody of these two has rated yet.
    std::optional<json> target;
    // Takes the first question with a user_rating of 0 for both students, so the first rating
    // below must add one to the count and the other student's zero can be checked at the end.
    for (const json &record : records(category, 1)) {
        if (record.at("user_rating").get<int>() == 0 && !target) {
            bool ratedByOther = false;
            for (const json &r : records(category, 1, other))
                ratedByOther = ratedByOther || (r.at("id") == record.at("id") && r.at("user_rating").get<int>() > 0);
            if (!ratedByOther)
                target = record;
        }
    }
    ASSERT_TRUE(target.has_value());
    const int id = target->at("id").get<int>();
    const int countBefore = target->at("rating_count").get<int>();

    HttpResult reply =
        client->postJson(QStringLiteral("/student/subject/rate"), json{{"subject_id", id}, {"rating", 3}}, token);
    ASSERT_EQ(reply.code(), 0) << reply.msg().toStdString();
    // A second rating by the same student replaces the first.
    reply = client->postJson(QStringLiteral("/student/subject/rate"), json{{"subject_id", id}, {"rating", 5}}, token);
    ASSERT_EQ(reply.code(), 0);

    // Fetches the page again on each call, so it sees the ratings just stored; a missing id gives
    // a null json, on which the at() calls below throw.
    auto find = [&](const QString &as) {
        for (const json &record : records(category, 1, as)) {
            if (record.at("id").get<int>() == id)
                return record;
        }
        return json();
    };
    const json mine = find(token);
    EXPECT_EQ(mine.at("user_rating").get<int>(), 5);
    EXPECT_EQ(mine.at("rating_count").get<int>(), countBefore + 1);
    // The sum is rebuilt from average and count: 3 ratings averaging 4.0 give 12, and with the 5
    // the new average is 17 / 4 = 4.25. The margin of 0.06 would still accept 4.3, a value rounded
    // to one decimal.
    const double sumBefore = target->at("avg_rating").get<double>() * countBefore;
    EXPECT_NEAR(mine.at("avg_rating").get<double>(), (sumBefore + 5) / (countBefore + 1), 0.06);
    EXPECT_EQ(find(other).at("user_rating").get<int>(), 0);
}

TEST_F(SubjectTest, MalformedRatingsAreRefused)
{
    const int category = seed::subjectCategories().first();
    const int id = seed::categorySubjects(category).first().id;
    const json before = page(category, 1).at("list")[0];
    // `before` has to be the record that the bodies name, or the comparison at the end would watch
    // another question.
    ASSERT_EQ(before.at("id").get<int>(), id);
    const std::string body = std::to_string(id);
    // Written as raw text because the last one is not valid JSON. The ratings 0 and 6 lie just
    // outside the range; the rest have a wrong type, a missing member, an unknown id or an array
    // as root.
    const std::string bodies[] = {
        R"({"subject_id": )" + body + R"(, "rating": 0})",
        R"({"subject_id": )" + body + R"(, "rating": 6})",
        R"({"subject_id": )" + body + R"(, "rating": "3"})",
        R"({"subject_id": )" + body + R"(, "rating": 2.5})",
        R"({"subject_id": )" + body + "}",
        R"({"rating": 3})",
        R"({"subject_id": 999999, "rating": 3})",
        "[]",
        "{",
    };
    for (const std::string &b : bodies) {
        SCOPED_TRACE(b);
        const HttpResult reply =
            client->post(QStringLiteral("/student/subject/rate"), QByteArray::fromStdString(b), token);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
    // Nothing was recorded.
    const json after = page(category, 1).at("list")[0];
    EXPECT_EQ(after.at("user_rating"), before.at("user_rating"));
    EXPECT_EQ(after.at("rating_count"), before.at("rating_count"));
}
