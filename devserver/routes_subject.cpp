// The AI question bank, the categorised bank and its ratings. Question and answer
// texts travel plain or encrypted, as the seed marks them.
#include "backend.h"
#include "draws.h"
#include "envelope.h"
#include "rest_service.h"
#include "routes.h"
#include "text_cipher.h"

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

constexpr int kAiBatchDefault = 5;
constexpr int kCategoryPageDefault = 20;

// An average of 4.0 is sent as 4, one of 4.5 as 4.5. Without the cast the JSON writer would print
// 4.0.
json number(double value)
{
    // Whole averages travel as integers, as the real service sends them.
    if (value == std::floor(value))
        return json(qint64(value));
    return json(value);
}

// One builder for both banks. Passing no student leaves user_rating out, as aiBatch does, while
// categoryPage passes the logged-in one. Clients must look at title_encr and answer_encr to learn
// which form a text has, since either field can be encrypted without the other.
json subjectJson(const seed::Subject &s, const Backend &backend, std::optional<int> student)
{
    const QByteArray key = backend.textKey();
    json j = {{"id", s.id}};
    if (s.encryptTitle) {
        // Some encrypted titles are sent readable as well, the rest with an empty plain title.
        j["title"] = s.plainTitleToo ? toStd(s.title) : "";
        j["title_encr"] = toStd(encryptText(s.title, key));
    } else {
        j["title"] = toStd(s.title);
        // A plain title has an empty title_encr for even ids and no such key for odd ones: subject
        // 4 carries it, subject 5 does not.
        if (s.id % 2 == 0)
            j["title_encr"] = "";
    }
    if (s.encryptAnswer) {
        j["answer"] = "";
        j["answer_encr"] = toStd(encryptText(s.answer, key));
    } else {
        j["answer"] = toStd(s.answer);
        // Null marks a plain answer, unlike the empty or absent title_encr of a plain title.
        j["answer_encr"] = nullptr;
    }
    j["cate"] = toStd(s.cate);
    j["level"] = toStd(s.level);
    j["major_code"] = toStd(s.majorCode);
    j["subject_category"] = s.category;
    j["tag"] = toStd(s.tag);
    j["author"] = toStd(s.author);
    j["belong_year"] = toStd(s.belongYear);
    const auto [average, count] = backend.ratingOf(s);
    j["avg_rating"] = number(average);
    j["rating_count"] = count;
    // Zero means not rated yet. It cannot be mistaken for a rating, because rate accepts only 1 to
    // 5.
    if (student)
        j["user_rating"] = backend.students.at(*student).ratings.value(s.id, 0);
    return j;
}

// The page number has no bearing on the choice: each request draws from the whole pool for the
// type, so successive batches can repeat a subject.
HttpReply aiBatch(const Backend &backend, const Call &call)
{
    const int type = intQuery(call.request, QStringLiteral("type"), std::nullopt, 1, 2);
    intQuery(call.request, QStringLiteral("page"), 1, 1, 1000000);
    const int size = intQuery(call.request, QStringLiteral("pageSize"), kAiBatchDefault, 1, 20);
    // Each request "generates" a fresh batch: a random choice from the pool.
    QList<seed::Subject> pool = seed::aiSubjects(type);
    // Shuffling the pool and taking its front gives a random choice in which no pool entry is
    // picked twice.
    std::shuffle(pool.begin(), pool.end(), draws());
    json list = json::array();
    // If the pool holds fewer subjects than asked for, mid returns them all.
    for (const seed::Subject &s : pool.mid(0, size))
        list.push_back(subjectJson(s, backend, std::nullopt));
    // Reports the size of the pool, not of the batch just drawn.
    return ok(json{{"total", seed::aiSubjects(type).size()}, {"list", list}});
}

// Unlike the AI batch, this keeps the seed order, so walking through the pages visits each subject
// of the category once.
HttpReply categoryPage(const Backend &backend, const Call &call)
{
    const int category = intQuery(call.request, QStringLiteral("subject_category"), std::nullopt, 0, 1000000);
    const int page = intQuery(call.request, QStringLiteral("page"), 1, 1, 1000000);
    const int size = intQuery(call.request, QStringLiteral("pageSize"), kCategoryPageDefault, 1, 100);
    const QList<seed::Subject> &all = seed::categorySubjects(category);
    const qsizetype from = qsizetype(page - 1) * size;
    json list = json::array();
    // With size 20, page 3 starts at index 40. A category of 40 subjects or fewer then gives an
    // empty list, still with its real total.
    if (from < all.size()) {
        for (const seed::Subject &s : all.mid(from, size))
            list.push_back(subjectJson(s, backend, call.student));
    }
    return ok(json{{"total", all.size()}, {"list", list}});
}

// Stars and subject are both checked before anything is stored, so a refused rating leaves the
// earlier one in place.
HttpReply rate(Backend &backend, const Call &call)
{
    const json body = bodyObject(call.request);
    const qint64 id = intMember(body, "subject_id");
    const qint64 stars = intMember(body, "rating");
    if (stars < 1 || stars > 5)
        return fail(QStringLiteral("评分必须是1到5之间的整数"));
    const seed::Subject *subject = seed::findCategorySubject(int(id));
    if (!subject)
        return fail(QStringLiteral("题目不存在"));
    // A later rating by the same student replaces the earlier one.
    backend.students[call.student].ratings.insert(subject->id, int(stars));
    // Asked for after the insert. Taken before it, the average and count would date from before
    // this rating was stored.
    const auto [average, count] = backend.ratingOf(*subject);
    return ok(
        json{{"subject_id", subject->id}, {"rating", stars}, {"avg_rating", number(average)}, {"rating_count", count}});
}

} // namespace

// Handlers hold the backend by reference, so it must outlive the service.
void registerSubjectRoutes(RestService &rest, Backend &backend)
{
    const QString get = QStringLiteral("GET");
    rest.add(get, QStringLiteral("/student/subject/ai"), Access::Student,
             [&backend](Call &call) { return aiBatch(backend, call); });
    // The path must be the one registered above for the wait to apply to that route. Reading
    // aiDelayMs inside the function lets a later change take effect without registering again.
    rest.setDelay(QStringLiteral("/student/subject/ai"), [&backend] { return backend.aiDelayMs; });
    rest.add(get, QStringLiteral("/student/subject/categories"), Access::Student, [](Call &) {
        json list = json::array();
        for (int category : seed::subjectCategories())
            list.push_back(category);
        return ok(list);
    });
    rest.add(get, QStringLiteral("/student/subject/list"), Access::Student,
             [&backend](Call &call) { return categoryPage(backend, call); });
    rest.add(QStringLiteral("POST"), QStringLiteral("/student/subject/rate"), Access::Student,
             [&backend](Call &call) { return rate(backend, call); });
}

} // namespace devserver
