// The document session's rules, driven as a pane would drive it but without any
// window: chapter moves, zoom limits, a failed load, positions kept per student.
#include "../support/test_neighbours.h"
#include "../viewer/viewer_fixture.h"
#include "common/app_data.h"
#include "common/preference_store.h"
#include "component/pdf_viewer/document_session.h"
#include "component/pdf_viewer/reading_positions.h"

#include <QSignalSpy>
#include <cmath>

using namespace viewer_test;
using Side = DocumentNeighbours::Side;

namespace {

// A test selects a document by assigning `url`, whose address the session holds, and then calls
// the session's slots itself in place of a pane. What the session asks of its neighbours lands in
// `moves` and `kept`, through callbacks that capture the fixture, so a session has to end before
// the fixture does.
struct SessionTest : ViewerTest
{
    std::shared_ptr<TestNeighbours> near = std::make_shared<TestNeighbours>();
    QList<Side> moves;
    QStringList kept;

    void SetUp() override
    {
        ViewerTest::SetUp();
        // Both sides are always open to a move, so a move that is missing from `moves` was held
        // back by the session's own rules.
        near->can = [](Side) { return true; };
        near->go = [this](Side side) { moves << side; };
        near->kept = [this](const QString &u) { kept << u; };
    }
    void TearDown() override
    {
        // The signed-in student is shared by the whole program and would otherwise reach the next
        // test.
        LoginData::clear();
        ViewerTest::TearDown();
    }
    std::unique_ptr<DocumentSession> open(bool lecture = true)
    {
        return std::make_unique<DocumentSession>(&url, lecture, near);
    }
    // Waits for the document to be open, then reports it shown as a pane does.
    static WaitResult shown(DocumentSession &s, const QString &u)
    {
        // The URL is compared as well because a session that is not loading may still hold the
        // earlier document, as it does after a failed load.
        WaitResult r = waitUntil([&] { return !s.isLoading() && s.currentUrl() == u && s.document(); },
                                 "the session's document open");
        if (r) {
            // No pane is there to report these two steps, so they are made by hand, loaded first
            // and laid out second.
            s._onDocumentLoaded();
            s.pagesLaidOut();
        }
        return r;
    }
};

} // namespace

TEST_F(SessionTest, ChapterMovesFollowTheReadersPagesOnly)
{
    const SeedDocument doc = lectureDocument(6);
    // The cases need more than 4 pages. With n at 4, the opening step to page 4 would already be
    // the last page and count as a move on.
    const int n = doc.pages;
    struct Step
    {
        int page;
        bool fromLayout;
    };
    // Page 2 is the mark for going back: 4 to 2 gives one Previous, 4 to 3 gives nothing. Steps
    // with `fromLayout` set give no move even at page n or page 1.
    const struct
    {
        const char *name;
        bool lecture;
        QList<Step> steps;
        QList<Side> moves;
    } cases[] = {
        {"on to the last page", true, {{2, false}, {n, false}}, {Side::Next}},
        {"straight from page 1 to the last", true, {{n, false}}, {Side::Next}},
        {"back to page 2 from later", true, {{4, false}, {2, false}}, {Side::Previous}},
        {"back to page 3 is no move", true, {{4, false}, {3, false}}, {}},
        {"the layout moving the pages is no move", true, {{4, false}, {n, true}, {1, true}}, {}},
        {"a question book never moves", false, {{4, false}, {n, false}, {1, false}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture, so moves of the case before would be counted again.
        moves.clear();
        auto session = open(c.lecture);
        url = urlOf(doc.path);
        ASSERT_TRUE(shown(*session, url));
        ASSERT_EQ(session->pageCount(), n);
        for (const Step &s : c.steps)
            session->_onPageChanged(s.page, s.fromLayout);
        EXPECT_EQ(moves, c.moves);
        // Layout steps count here too: the layout case ends with the counter at 1 although it made
        // no move.
        EXPECT_EQ(session->shownPage.get(), c.steps.last().page) << "the counter follows every page";
        EXPECT_FALSE(session->isNavigating());
        // The session ends before the URL is emptied, so it never sees that change. The next case
        // then starts without a document and its assignment of the same path is a change again.
        session.reset();
        url = QString();
    }
}

TEST_F(SessionTest, ZoomStaysWithinThePanesLimits)
{
    auto session = open();
    url = urlOf(lectureDocument(1).path);
    session->_handleZoom(true);
    EXPECT_DOUBLE_EQ(session->currentZoom.get(), 1.0) << "nothing to zoom before the document is shown";
    ASSERT_TRUE(shown(*session, url));
    // Fifteen steps reach the top from 1.0 if a step is at least 1/15; from there the limit has to
    // hold the zoom at 2.0.
    for (int i = 0; i < 15; ++i)
        session->_handleZoom(true);
    EXPECT_DOUBLE_EQ(session->currentZoom.get(), 2.0);
    // Finite values go to the nearer limit, 3.0 to 2.0 and 0.5 to 1.0, and 1.37 stays unrounded.
    // NaN and infinity give 1.0: coming after 1.37, the NaN row shows that the old zoom is not
    // simply kept, and infinity does not become the upper limit.
    const struct
    {
        double in;
        double out;
    } set[] = {{3.0, 2.0}, {0.5, 1.0}, {1.37, 1.37}, {std::nan(""), 1.0}, {INFINITY, 1.0}};
    for (const auto &c : set) {
        session->setZoom(c.in);
        EXPECT_DOUBLE_EQ(session->currentZoom.get(), c.out) << c.in;
    }
    session->_resetZoom();
    EXPECT_DOUBLE_EQ(session->currentZoom.get(), 1.0);
}

TEST_F(SessionTest, AFailedLoadKeepsTheDocumentShownAndHandsTheSelectionBack)
{
    const SeedDocument a = lectureDocument(5, 0), b = lectureDocument(1, 1);
    auto session = open();
    QSignalSpy errors(session.get(), &DocumentSession::errorRaised);
    url = urlOf(a.path);
    ASSERT_TRUE(shown(*session, url));
    // Leaves page 1, so that the position saved when the document changes can be told from a fresh
    // start.
    session->_onPageChanged(3);
    devserver::Fault serverError;
    serverError.httpStatus = 500;
    // The fault has to be in place before the URL changes, since that change starts the load.
    server.injectFault(serverPath(b.path), serverError);
    url = urlOf(b.path);
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 1 && !session->isLoading(); }, "the failed load"));
    EXPECT_TRUE(errors.first().first().toString().startsWith(QStringLiteral("PDF 加载失败：")));
    EXPECT_EQ(session->currentUrl(), urlOf(a.path));
    ASSERT_NE(session->document(), nullptr) << "the earlier document open again";
    // The session does not write to `url` itself. It names the document it kept to its neighbours,
    // and the host, played by this test, sets the URL back.
    EXPECT_EQ(kept, QStringList{urlOf(a.path)});
    EXPECT_EQ(session->savedPages().value(urlOf(a.path)), 3);
    // The host selects it again (the URL goes back): nothing new is loaded.
    url = urlOf(a.path);
    EXPECT_FALSE(session->isLoading());
    // One request in total covers the first load, the reopening after the failure and the renewed
    // selection.
    EXPECT_EQ(requestsFor(a.path), 1);
}

TEST_F(SessionTest, PositionsOutliveTheSessionPerStudent)
{
    const SeedDocument doc = lectureDocument(8);
    QList<int> jumps;
    signIn(7);
    {
        auto session = open(false);
        url = urlOf(doc.path);
        ASSERT_TRUE(shown(*session, url));
        session->_onPageChanged(6);
        session->setZoom(1.5);
    } // a restart: the session ends with the program
    // Emptied only after the session has ended, so the first case below starts without a document.
    url = QString();
    // Page 0 stands for no jump expected and id 0 for nobody signed in. Student 7 gets back page 6
    // and zoom 1.5; the others start at zoom 1.0.
    const struct
    {
        const char *who;
        qint64 id;
        int page;
        double zoom;
    } cases[] = {{"the same student", 7, 6, 1.5}, {"another student", 8, 0, 1.0}, {"nobody signed in", 0, 0, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        if (c.id)
            signIn(c.id);
        else
            LoginData::clear();
        jumps.clear();
        auto session = open(false);
        // Connected before the URL is set, because the jump comes while the document is being
        // opened and shown.
        QObject::connect(session.get(), &DocumentSession::jumpRequested, session.get(), [&](int p) { jumps << p; });
        url = urlOf(doc.path);
        ASSERT_TRUE(shown(*session, url));
        EXPECT_EQ(jumps, c.page ? QList<int>{c.page} : QList<int>{});
        EXPECT_DOUBLE_EQ(session->currentZoom.get(), c.zoom);
        session.reset();
        url = QString();
    }
}

TEST_F(SessionTest, TheKeptListIsBoundedAndSkipsDamagedEntries)
{
    ReadingPositions positions(42);
    // Page is i + 1, so doc-319 holds page 320. It is written only if kMaxDocuments is at least
    // 300, so a lower limit needs other literals below.
    for (int i = 0; i < ReadingPositions::kMaxDocuments + 20; ++i)
        positions.remember(QStringLiteral("http://oss/doc-%1.pdf").arg(i), i + 1, 1.0);
    EXPECT_FALSE(positions.find(QStringLiteral("http://oss/doc-0.pdf"))) << "the oldest went";
    EXPECT_EQ(positions.find(QStringLiteral("http://oss/doc-319.pdf"))->page, 320);
    EXPECT_FALSE(ReadingPositions(43).find(QStringLiteral("http://oss/doc-319.pdf"))) << "another student's list";

    const QString key = ReadingPositions::keyFor(42);
    // In the first row the number, the numeric url, page 0, zoom 9 and page 2.5 are all passed
    // over, which leaves page 4 at zoom 1.2. The last four entries share the url "u", so finding
    // page 4 proves that a bad entry does not end the search.
    const struct
    {
        const char *what;
        QString stored;
        bool found;
    } cases[] = {
        {"a sound entry among damaged ones",
         QStringLiteral(R"([1, {"url": 5}, {"url": "u", "page": 0, "zoom": 1}, {"url": "u", "page": 3, "zoom": 9},)"
                        R"( {"url": "u", "page": 2.5, "zoom": 1}, {"url": "u", "page": 4, "zoom": 1.2}])"),
         true},
        {"not a list", QStringLiteral(R"({"url": "u", "page": 4, "zoom": 1.2})"), false},
        {"not JSON", QStringLiteral("[{"), false},
        {"too deep", QString(200, QLatin1Char('[')), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written to the store behind the back of `positions`, which therefore has to read the
        // stored list again on the next find.
        PreferenceStore::instance().setString(key, c.stored);
        const std::optional<ReadingPosition> p = positions.find(QStringLiteral("u"));
        ASSERT_EQ(p.has_value(), c.found);
        if (p) {
            EXPECT_EQ(p->page, 4);
            EXPECT_DOUBLE_EQ(p->zoom, 1.2);
        }
        positions.remember(QStringLiteral("v"), 2, 1.0); // a damaged list is written anew
        EXPECT_EQ(positions.find(QStringLiteral("v"))->page, 2);
    }
    // The preference store outlives the test, so the list is taken out of it.
    PreferenceStore::instance().remove(key);
}
