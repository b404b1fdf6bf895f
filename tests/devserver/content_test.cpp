// Lectures (paging, search, chapter trees), question books and the documents they name.
#include "../support/test_util.h"
#include "backend_client.h"

#include <QBuffer>
#include <QHash>
#include <QPdfDocument>
#include <QSet>

namespace {

// The JSON getter throws when the value is null or no string, which fails the running test. Fields
// that may be null are therefore tested before they get here.
QString str(const json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

struct ContentTest : BackendTest
{
    QString token;
    // The base set-up comes first because the login goes through the inherited client to the
    // inherited server. The token it returns is then sent with the requests of both helpers below.
    void SetUp() override
    {
        BackendTest::SetUp();
        token = client->login(server);
    }
    // Parameters missing from the query are left to the server's defaults. The paging test counts
    // on that when it asks for pages without naming a size.
    HttpResult lectures(const QList<QPair<QString, QString>> &query)
    {
        return client->get(QStringLiteral("/student/lecture/lecture"), query, token);
    }
    json directory(int lecture)
    {
        const HttpResult reply = client->get(QStringLiteral("/admin/lecture/directory/%1").arg(lecture), {}, token);
        // The ASSERT macros return without a value, so they do not compile in a function that
        // returns one. A refused request is only noted here, and its data still goes back to the
        // caller.
        EXPECT_EQ(reply.code(), 0) << reply.msg().toStdString();
        return reply.data();
    }
};

// Each entry of a directory reply, flattened, with the parent it ends up under:
// nesting wins, and a top-level entry hangs under its "parent_id".
struct Entry
{
    qint64 id = 0;
    // Empty for a top-level entry whose "parent_id" is null.
    std::optional<qint64> parent;
    QString name;
    // Empty when the entry names no document, which is how the tests below tell a folder from a
    // file.
    QString file;
};

// Walks the tree depth first and appends each entry before its children, so one list can gather
// several trees. For example, [{id 1, children [{id 2}]}, {id 3, parent_id 1}] comes out as 1
// without a parent, 2 under 1 and 3 under 1. The recursion passes the enclosing entry's id as
// nestedParent, and the outermost call passes nothing.
void collect(const json &entries, std::optional<qint64> nestedParent, QList<Entry> &out)
{
    for (const json &e : entries) {
        Entry entry;
        entry.id = e.at("id").get<qint64>();
        // The key has to be present even where its value is null, since at() throws on a missing
        // key.
        const json &parentId = e.at("parent_id");
        entry.parent =
            nestedParent ? nestedParent : (parentId.is_null() ? std::nullopt : std::optional(parentId.get<qint64>()));
        // A nested entry may leave its "parent_id" null, but when it gives one it has to agree
        // with the entry around it.
        if (nestedParent && !parentId.is_null()) {
            EXPECT_EQ(parentId.get<qint64>(), *nestedParent) << "nested entry names another parent";
        }
        entry.name = str(e.at("name"));
        EXPECT_TRUE(e.at("level").is_number_integer());
        // The path may be absent or null, and both leave the file empty. The key is looked for
        // first because at() would throw without it.
        if (e.contains("file_path") && e.at("file_path").is_string())
            entry.file = str(e.at("file_path"));
        out.append(entry);
        // Absent and null children both end the descent. Passing this entry's id makes it the
        // parent of everything directly inside it.
        if (e.contains("children") && e.at("children").is_array())
            collect(e.at("children"), entry.id, out);
    }
}

// Returns -1 for bytes that do not load as a PDF, so a check for a minimum number of pages fails
// on them too.
int pdfPages(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data goes in before the buffer is opened, because QBuffer ignores setData() while it is
    // open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Declared after the buffer so that it is destroyed first: the document reads from the buffer
    // and does not own it.
    QPdfDocument doc;
    doc.load(&buffer);
    return doc.status() == QPdfDocument::Status::Ready ? doc.pageCount() : -1;
}

} // namespace

TEST_F(ContentTest, LecturesArePagedWithTheirTotal)
{
    // Sends the filters with their neutral values. The requests in the loop below leave them out
    // and must report the same total, so neutral and absent filters have to select the same
    // lectures.
    const HttpResult first =
        lectures({{"page", "1"}, {"pageSize", "15"}, {"keyword", ""}, {"major_id", "0"}, {"job_code", ""}});
    ASSERT_EQ(first.code(), 0);
    const int total = first.data().at("total").get<int>();
    // The last case below asks for a full second page of 20, which takes at least 40 lectures.
    EXPECT_GE(total, 40);
    struct Case
    {
        int page;
        int size;
        int expected;
    };
    // The cases follow the reported total. With 47 lectures, page 47 / 15 + 1 = 4 holds the
    // remaining 47 % 15 = 2, and page 5 is empty but still a success. With 45, page 4 is already
    // empty and the remainder is 0, so the formula holds there too. The case of size 100 expects
    // everything on one page and therefore needs a total of at most 100.
    const Case cases[] = {
        {1, 15, 15}, {total / 15 + 1, 15, total % 15}, {total / 15 + 2, 15, 0}, {1, 100, total}, {2, 20, 20}};
    QSet<qint64> seen;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        const HttpResult reply = lectures({{"page", QString::number(c.page)}, {"pageSize", QString::number(c.size)}});
        ASSERT_EQ(reply.code(), 0);
        EXPECT_EQ(reply.data().at("total").get<int>(), total);
        EXPECT_EQ(int(reply.data().at("list").size()), c.expected);
    }
    // Every page of 15 together lists each lecture once, with the eleven columns.
    for (int page = 1; page <= total / 15 + 1; ++page) {
        // No size is given, so the page count in the loop only fits while the server's default is
        // 15.
        const json list = lectures({{"page", QString::number(page)}}).data().at("list");
        for (const json &lecture : list) {
            for (const char *key : {"id", "name", "major_name", "job_code", "sort", "creator", "category", "size",
                                    "pagecount", "status", "created_time"})
                EXPECT_TRUE(lecture.contains(key)) << key;
            seen.insert(lecture.at("id").get<qint64>());
        }
    }
    // The set drops repeated ids, so a lecture that is listed twice or left out makes it differ
    // from the total.
    EXPECT_EQ(seen.size(), total);
}

TEST_F(ContentTest, LectureSearchMatchesNamesAndFilters)
{
    // The whole list in one page serves as the reference from which the search results are worked
    // out.
    const json all = lectures({{"pageSize", "100"}}).data().at("list");
    bool someWithoutMajor = false;
    for (const json &lecture : all)
        someWithoutMajor = someWithoutMajor || lecture.at("major_name").is_null();
    // Lectures without a major have a null "major_name", and the seeded data must contain at least
    // one.
    EXPECT_TRUE(someWithoutMajor);

    for (const QString &keyword : {QStringLiteral("无领导"), QStringLiteral("面试"), QStringLiteral("不存在的讲义")}) {
        SCOPED_TRACE(keyword.toStdString());
        // Counted here from the full list instead of being written down, so the test follows the
        // seeded names. The last keyword is meant to match none and then expects 0.
        int expected = 0;
        for (const json &lecture : all)
            expected += str(lecture.at("name")).contains(keyword) ? 1 : 0;
        const HttpResult reply = lectures({{"keyword", keyword}, {"pageSize", "100"}});
        ASSERT_EQ(reply.code(), 0);
        EXPECT_EQ(reply.data().at("total").get<int>(), expected);
        // The total alone would also be right for the same number of wrong lectures, so each hit
        // is checked by name.
        for (const json &lecture : reply.data().at("list"))
            EXPECT_TRUE(str(lecture.at("name")).contains(keyword));
    }
    // A search for page 3 of few matches is an empty page with the right total.
    const HttpResult sparse = lectures({{"keyword", QStringLiteral("无领导")}, {"page", "3"}});
    EXPECT_EQ(sparse.data().at("list").size(), 0u);
    EXPECT_GT(sparse.data().at("total").get<int>(), 0);
}

TEST_F(ContentTest, BadPagingParametersGetErrorEnvelopes)
{
    // Each query carries a single bad parameter and omits the rest, so the refusal can only come
    // from that one: a page below 1, text in place of a number, a negative size, or a size of 1000
    // where other tests get 100 accepted.
    const QList<QList<QPair<QString, QString>>> queries = {
        {{"page", "0"}}, {{"page", "abc"}}, {{"pageSize", "-5"}}, {{"pageSize", "1000"}}, {{"major_id", "x"}}};
    for (const auto &query : queries) {
        SCOPED_TRACE(query.first().first.toStdString() + "=" + query.first().second.toStdString());
        const HttpResult reply = lectures(query);
        // A refusal of the API is still HTTP 200. The failure is told by code 7 and a message in
        // the envelope.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
}

TEST_F(ContentTest, DirectoriesComeFlatNestedAndMixedAndNameServedDocuments)
{
    const json all = lectures({{"pageSize", "100"}}).data().at("list");
    // Collects the shape of each lecture's tree, so that the end of the test can demand all three.
    QSet<QString> shapes;
    bool topLevelFile = false;
    bool subFolder = false;
    int withSeveralChapters = 0;
    for (const json &lecture : all) {
        const qint64 id = lecture.at("id").get<qint64>();
        SCOPED_TRACE(id);
        const json tree = directory(int(id));
        ASSERT_TRUE(tree.is_array());
        bool nested = false;
        bool linked = false;
        for (const json &e : tree) {
            // Only top-level entries are looked at. One with children shows nesting, and one with
            // a "parent_id" shows linking by id. An empty list of children does not count as
            // nesting.
            nested = nested || (e.contains("children") && !e.at("children").empty());
            linked = linked || !e.at("parent_id").is_null();
        }
        // A tree with both signs is mixed, and one with nesting alone is nested. What remains is
        // flat, whether its entries are linked by id or have no parents at all.
        shapes.insert(nested && linked ? QStringLiteral("mixed")
                          : nested     ? QStringLiteral("nested")
                                       : QStringLiteral("flat"));
        // From here on the shape no longer matters, as each entry carries its resolved parent.
        QList<Entry> entries;
        collect(tree, std::nullopt, entries);
        // Filled completely before parents are looked up, since a flat reply may list an entry
        // ahead of its parent.
        QHash<qint64, Entry> byId;
        for (const Entry &e : entries) {
            EXPECT_FALSE(byId.contains(e.id)) << "repeated id " << e.id;
            byId.insert(e.id, e);
        }
        int chapters = 0;
        for (const Entry &e : entries) {
            if (e.parent) {
                EXPECT_TRUE(byId.contains(*e.parent)) << "parent " << *e.parent << " missing";
            }
            if (!e.file.isEmpty()) {
                // The client joins the prefix and the path with nothing between.
                EXPECT_FALSE(e.file.startsWith(QLatin1Char('/')));
                // A document with no parent sits beside the chapters instead of inside one.
                topLevelFile = topLevelFile || !e.parent;
            } else {
                // An entry without a file counts as a chapter at the top level and as a subfolder
                // below it.
                chapters += e.parent ? 0 : 1;
                subFolder = subFolder || e.parent.has_value();
            }
        }
        withSeveralChapters += chapters >= 2 ? 1 : 0;
    }
    // Comparing whole sets fails if any of the three shapes never occurs among the lectures.
    EXPECT_EQ(shapes, (QSet<QString>{QStringLiteral("flat"), QStringLiteral("nested"), QStringLiteral("mixed")}));
    EXPECT_TRUE(topLevelFile);
    EXPECT_TRUE(subFolder);
    EXPECT_GE(withSeveralChapters, 30);
}

TEST_F(ContentTest, DirectoryOfAnUnknownOrMalformedLectureIsAnError)
{
    // The ids are joined on as text because directory() takes an int and expects success. A number
    // that no lecture has and text that is no number get the same error code.
    for (const QString &id : {QStringLiteral("9999"), QStringLiteral("abc"), QStringLiteral("")}) {
        SCOPED_TRACE(id.toStdString());
        const HttpResult reply = client->get(QStringLiteral("/admin/lecture/directory/") + id, {}, token);
        EXPECT_EQ(reply.code(), 7);
    }
}

TEST_F(ContentTest, LectureDocumentsAreRealPdfsWithTheirPages)
{
    // The first lecture holds the 300-page document; a few others, their chapters.
    QList<Entry> entries;
    for (int lecture : {1, 3, 4}) {
        collect(directory(lecture), std::nullopt, entries);
    }
    // Counts the documents really fetched, so that trees without any files cannot let the test
    // pass with nothing checked.
    int checked = 0;
    for (const Entry &e : entries) {
        if (e.file.isEmpty())
            continue;
        SCOPED_TRACE(e.file.toStdString());
        const HttpResult file = client->fetch(server.ossUrl() + e.file);
        // Ends the test on a failed fetch, before the headers and pages of an error reply are
        // examined.
        ASSERT_EQ(file.status, 200);
        EXPECT_EQ(file.headers.value("content-type"), "application/pdf");
        // A missing header reads as 0 and so fails against any body that is not empty.
        EXPECT_EQ(file.headers.value("content-length").toLongLong(), file.body.size());
        const int pages = pdfPages(file.body);
        EXPECT_GE(pages, 2);
        // The constant is a path relative to the document prefix, in the same form as "file_path",
        // so the two compare directly.
        if (e.file == devserver::DevServer::longDocumentPath()) {
            EXPECT_EQ(pages, 300);
        }
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

TEST_F(ContentTest, UnknownDocumentsAreNotFound)
{
    for (const QString &path :
         {QStringLiteral("lectures/L1/none.pdf"), QStringLiteral(""), QStringLiteral("../etc/passwd")}) {
        SCOPED_TRACE(path.toStdString());
        // The document server answers with a real HTTP status, unlike the API, which wraps its
        // errors in a 200 envelope.
        EXPECT_EQ(client->fetch(server.ossUrl() + path).status, 404);
    }
}

TEST_F(ContentTest, QuestionBooksHaveSubBooksAndDocuments)
{
    const HttpResult reply =
        client->get(QStringLiteral("/student/book/book"), {{"page", "1"}, {"pageSize", "15"}, {"keyword", ""}}, token);
    ASSERT_EQ(reply.code(), 0);
    const json &list = reply.data().at("list");
    ASSERT_GE(list.size(), 10u);
    // One counter for each form that "Children" can take, plus one for books without a document of
    // their own. The checks after the loop want each of them in the seeded data.
    int withChildren = 0, emptyChildren = 0, nullChildren = 0, withoutFile = 0;
    QStringList files;
    for (const json &book : list) {
        for (const char *key : {"id", "name", "major_name", "questions_number", "teacher_file_path", "Children"})
            EXPECT_TRUE(book.contains(key)) << key;
        const json &children = book.at("Children");
        // Null has to be tested before empty(), which is also true for a null value and would
        // count these books as having an empty list.
        if (children.is_null())
            ++nullChildren;
        else if (children.empty())
            ++emptyChildren;
        else
            ++withChildren;
        withoutFile += book.at("teacher_file_path").is_null() ? 1 : 0;
        if (book.at("teacher_file_path").is_string())
            files << str(book.at("teacher_file_path"));
        // A sub-book must name a document: str() throws on null here, whereas the book above it
        // may have none.
        if (children.is_array()) {
            for (const json &child : children)
                files << str(child.at("teacher_file_path"));
        }
    }
    EXPECT_GE(withChildren, 3);
    EXPECT_GE(emptyChildren, 1);
    EXPECT_GE(nullChildren, 1);
    EXPECT_GE(withoutFile, 1);
    // Only the first four documents are fetched, which keeps the test short. With fewer files,
    // mid() simply returns those there are.
    for (const QString &file : files.mid(0, 4)) {
        SCOPED_TRACE(file.toStdString());
        const HttpResult pdf = client->fetch(server.ossUrl() + file);
        ASSERT_EQ(pdf.status, 200);
        EXPECT_GE(pdfPages(pdf.body), 2);
    }
}

TEST_F(ContentTest, QuestionBookSearchFindsBooksByTheirOwnOrTheirSubBooksNames)
{
    struct Case
    {
        QString keyword;
        QString expectedBook;
    };
    // The first keyword is part of the book's own name. The second does not occur in the name of
    // the book it must find, so that match has to come from a sub-book.
    const Case cases[] = {{QStringLiteral("银行"), QStringLiteral("银行面试题本")},
                          {QStringLiteral("两难式"), QStringLiteral("无领导小组讨论题本")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        const HttpResult reply = client->get(QStringLiteral("/student/book/book"), {{"keyword", c.keyword}}, token);
        ASSERT_EQ(reply.code(), 0);
        // Checked with ASSERT because the next line reads the first element.
        ASSERT_EQ(reply.data().at("list").size(), 1u);
        EXPECT_EQ(str(reply.data().at("list")[0].at("name")), c.expectedBook);
    }
    EXPECT_EQ(client->get(QStringLiteral("/student/book/book"), {{"keyword", QStringLiteral("没有这本")}}, token)
                  .data()
                  .at("total")
                  .get<int>(),
              0);
}

TEST_F(ContentTest, TheLargeDocumentIsAboutFiftyMebibytesAndOpens)
{
    // It is named in a lecture's tree like any other document.
    bool listed = false;
    for (int lecture : {1, 2}) {
        QList<Entry> entries;
        collect(directory(lecture), std::nullopt, entries);
        for (const Entry &e : entries)
            listed = listed || e.file == devserver::DevServer::largeDocumentPath();
    }
    EXPECT_TRUE(listed);
    const HttpResult file = client->fetch(server.ossUrl() + devserver::DevServer::largeDocumentPath());
    ASSERT_EQ(file.status, 200);
    // The accepted range is 50 to 64 MiB, that is 52,428,800 to 67,108,864 bytes.
    EXPECT_GE(file.body.size(), 50LL * 1024 * 1024);
    EXPECT_LE(file.body.size(), 64LL * 1024 * 1024);
    EXPECT_EQ(file.headers.value("content-length").toLongLong(), file.body.size());
    EXPECT_GE(pdfPages(file.body), 2);
}

TEST_F(ContentTest, BenchmarkDocumentsAreDrawnToTheirSizeAndListedOnlyWhenAsked)
{
    const QString lecture = devserver::DevServer::benchLecturePath(12);
    const QString scan = devserver::DevServer::benchScanPath(3);
    // Fetches the tree of lecture 2 anew on each call, so the result shows what is listed at that
    // moment. The order of the reply is kept, which the checks by index rely on.
    auto benchEntries = [&] {
        QList<Entry> entries, bench;
        collect(directory(2), std::nullopt, entries);
        for (const Entry &e : entries)
            if (e.file.startsWith(QStringLiteral("bench/")))
                bench << e;
        return bench;
    };
    EXPECT_TRUE(benchEntries().isEmpty());

    // The lecture must have exactly the 12 pages asked for, while the scan is held to a minimum of
    // 2 pages and 3 MiB. The remaining names come close to a benchmark name but must give 404:
    // numbers that are not served, a leading zero, an extra suffix and another kind of document.
    const struct
    {
        QString path;
        int status;
        int pages; // at least this many when > 0
        qint64 minBytes;
    } cases[] = {
        {lecture, 200, 12, 0},
        {scan, 200, 2, 3LL * 1024 * 1024},
        {QStringLiteral("bench/lecture-0.pdf"), 404, 0, 0},
        {QStringLiteral("bench/lecture-5001.pdf"), 404, 0, 0},
        {QStringLiteral("bench/scan-1025.pdf"), 404, 0, 0},
        {QStringLiteral("bench/lecture-012.pdf"), 404, 0, 0},
        {QStringLiteral("bench/lecture-12.pdf.bak"), 404, 0, 0},
        {QStringLiteral("bench/book-12.pdf"), 404, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const HttpResult file = client->fetch(server.ossUrl() + c.path);
        ASSERT_EQ(file.status, c.status);
        if (c.status != 200)
            continue;
        EXPECT_GE(file.body.size(), c.minBytes);
        if (c.path == lecture)
            EXPECT_EQ(pdfPages(file.body), c.pages);
        else
            EXPECT_GE(pdfPages(file.body), c.pages);
    }

    // The list is set through the class and not through this test's server, so it would outlast
    // the test. It is emptied again before the first ASSERT, which could otherwise return early
    // and leave the entries for later tests.
    devserver::DevServer::listBenchDocuments({lecture, scan});
    const QList<Entry> listed = benchEntries();
    devserver::DevServer::listBenchDocuments({});
    // The checks by index below need both entries.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].file, lecture);
    EXPECT_EQ(listed[1].file, scan);
    // In a folder of their own, so that the lecture's other rows stay where they were.
    EXPECT_TRUE(listed[0].parent.has_value());
    // Two empty parents would also compare equal, which is why the line above first demands that
    // there is one.
    EXPECT_EQ(listed[0].parent, listed[1].parent);
    EXPECT_TRUE(benchEntries().isEmpty());
}
