// Chapter trees: assembling flat, nested and mixed answers, repeated ids, parent
// links that loop, strict member types, pre-order, and the neighbours of a document.
#include "../support/test_util.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "common/config_util.h"
#include "component/pdf_viewer/pdf_viewer_config.h"
#include "support/qstring_print.h"
#include "toolkit/app_error.h"
#include "toolkit/registry.h"

#include <gtest/gtest.h>

namespace {

// Builds small chapter lists as JSON, turns them into trees with
// LectureLogic::_buildTreeFromAPIResponse() and checks the outcome, often as a compact text made
// by shape(). The first tests cover linking, repeated ids, loops and member types without a
// controller. The NeighbourTest cases then register a LectureLogic holding one fixed tree and
// follow the current document through it: pdfUrl decides what next and previous mean, and a move
// to a file changes the selection and the URL together. That controller and ConfigUtil::ossUrl are
// shared state, set afresh before each of those tests.
json entry(qint64 id, json parent, json path = nullptr, json children = json())
{
    // A null parent or path is written as a JSON null, not left out; tests that need an absent
    // member erase it or build the object by hand.
    json e = {
        {"id", id}, {"parent_id", parent}, {"level", 1}, {"name", "条目" + std::to_string(id)}, {"file_path", path}};
    if (!children.is_null())
        e["children"] = children;
    return e;
}

// "1[2[3] 4] 5": ids with their children in brackets.
QString shape(const QList<DirectoryNodePtr> &list)
{
    QStringList parts;
    for (const DirectoryNodePtr &node : list) {
        // Goes down the tree by calling itself: entry 2 with the child 3 gives "2[3]", and
        // siblings are joined by a space. An entry without children gets no brackets.
        QString part = QString::number(node->id);
        if (!node->children.isEmpty())
            part += QLatin1Char('[') + shape(node->children.get()) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QList<qint64> ids(const QList<DirectoryNodePtr> &list)
{
    QList<qint64> out;
    for (const DirectoryNodePtr &node : list)
        out << node->id;
    return out;
}

TEST(DirectoryTreeTest, AssemblesFlatNestedAndMixedAnswers)
{
    struct Case
    {
        const char *what;
        json data;
        const char *shape;
    };
    // A parent_id links only to entries at the top level of the answer. In the mixed case 3 joins
    // 1 after the nested 2, giving "1[2 3]"; 6 names 5, which came nested, so it stays at the top,
    // as does an entry whose parent 99 is unknown.
    const Case cases[] = {
        {"flat parent links",
         json::array({entry(1, nullptr), entry(2, 1), entry(3, 2), entry(4, 1), entry(5, nullptr)}), "1[2[3] 4] 5"},
        {"nested children",
         json::array({entry(1, nullptr, nullptr, json::array({entry(2, 1, nullptr, json::array({entry(3, 2)}))}))}),
         "1[2[3]]"},
        {"mixed: nested first chapter, flat rest",
         json::array(
             {entry(1, nullptr, nullptr, json::array({entry(2, 1)})), entry(3, 1), entry(4, nullptr), entry(5, 4)}),
         "1[2 3] 4[5]"},
        {"child listed before its parent", json::array({entry(2, 1), entry(1, nullptr)}), "1[2]"},
        {"parent that is not in the answer", json::array({entry(1, 99), entry(2, nullptr)}), "1 2"},
        {"nested entries take no part in linking",
         json::array({entry(1, nullptr, nullptr, json::array({entry(5, 1)})), entry(6, 5)}), "1[5] 6"},
        {"children null or absent", json::array({entry(1, nullptr, nullptr, nullptr), entry(2, nullptr)}), "1 2"},
        {"empty answer", json::array(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        EXPECT_EQ(shape(LectureLogic::_buildTreeFromAPIResponse(c.data)), QString::fromUtf8(c.shape));
        EXPECT_TRUE(console.matching(QStringLiteral("own ancestor")).isEmpty());
    }
}

TEST(DirectoryTreeTest, RepeatedIdReplacesTheEarlierEntryInItsPlace)
{
    json later = entry(1, nullptr, "lectures/new.pdf");
    later["name"] = "新的第一章";
    // Three elements make two entries: the later 1 takes the first position, with its own name and
    // path.
    const QList<DirectoryNodePtr> top =
        LectureLogic::_buildTreeFromAPIResponse(json::array({entry(1, nullptr), entry(2, nullptr), later}));
    ASSERT_EQ(shape(top), QStringLiteral("1 2"));
    EXPECT_EQ(top.first()->name, QStringLiteral("新的第一章"));
    EXPECT_EQ(top.first()->filePath, QStringLiteral("lectures/new.pdf"));

    // The later object's parent link counts.
    EXPECT_EQ(shape(LectureLogic::_buildTreeFromAPIResponse(
                  json::array({entry(1, nullptr), entry(2, nullptr), entry(3, 1), entry(3, 2)}))),
              QStringLiteral("1 2[3]"));
}

TEST(DirectoryTreeTest, AnEntryThatWouldBeItsOwnAncestorBecomesATopEntry)
{
    struct Case
    {
        const char *what;
        json data;
        const char *shape;
        QStringList lines;
    };
    // Links are made in the order of the answer, and only the one that would close a loop is
    // dropped. With 1 under 3, 2 under 1 and 3 under 2, the first two hold; then 3 would sit under
    // its own descendant 2, so it goes to the top as "3[1[2]]".
    const Case cases[] = {
        {"its own parent",
         json::array({entry(1, 1), entry(2, nullptr)}),
         "1 2",
         {QStringLiteral("Directory entry 1 would be its own ancestor through parent 1; shown as a top entry")}},
        {"two entries naming each other",
         json::array({entry(1, 2), entry(2, 1)}),
         "2[1]",
         {QStringLiteral("Directory entry 2 would be its own ancestor through parent 1; shown as a top entry")}},
        {"a loop of three beside a sound chapter",
         json::array({entry(7, nullptr), entry(8, 7), entry(1, 3), entry(2, 1), entry(3, 2)}),
         "7[8] 3[1[2]]",
         {QStringLiteral("Directory entry 3 would be its own ancestor through parent 2; shown as a top entry")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        const QList<DirectoryNodePtr> top = LectureLogic::_buildTreeFromAPIResponse(c.data);
        EXPECT_EQ(shape(top), QString::fromUtf8(c.shape));
        EXPECT_EQ(console.matching(QStringLiteral("own ancestor")), c.lines);
        // Every entry of the answer is reachable exactly once.
        EXPECT_EQ(LectureLogic::getAllNodes(top).size(), qsizetype(c.data.size()));
    }
}

TEST(DirectoryTreeTest, WrongTypesFailTheWholeAnswer)
{
    struct Case
    {
        const char *what;
        json data;
    };
    // Puts a good entry before the bad one, so the case also shows that no partial tree comes
    // back. Its id 9 makes the parent_id "9" name an existing entry: only the type is wrong.
    auto with = [](const char *key, json value) {
        json e = entry(1, nullptr);
        e[key] = value;
        return json::array({entry(9, nullptr), e});
    };
    json noId = entry(1, nullptr);
    noId.erase("id");
    json noLevel = entry(1, nullptr);
    noLevel.erase("level");
    json noName = entry(1, nullptr);
    noName.erase("name");
    // An id of 1.0 is refused although its value is whole, since it is held as a floating-point
    // number. The last case shows that the checks reach nested children too.
    const Case cases[] = {
        {"not an array", json{{"list", json::array()}}},
        {"an element that is not an object", json::array({entry(1, nullptr), 5})},
        {"id missing", json::array({noId})},
        {"id as text", with("id", "1")},
        {"id with a fraction", with("id", 1.0)},
        {"level missing", json::array({noLevel})},
        {"level null", with("level", nullptr)},
        {"name missing", json::array({noName})},
        {"name a number", with("name", 3)},
        {"parent_id as text", with("parent_id", "9")},
        {"file_path a number", with("file_path", 12)},
        {"children an object", with("children", json::object())},
        {"a nested child of the wrong type",
         with("children", json::array({json{{"id", "x"}, {"level", 1}, {"name", "n"}}}))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(LectureLogic::_buildTreeFromAPIResponse(c.data), AppError);
    }
}

TEST(DirectoryTreeTest, OptionalMembersMayBeAbsent)
{
    // Level 2 without a parent still makes a top entry: the place in the tree comes from
    // parent_id, not from level.
    const json bare = {{"id", 4}, {"level", 2}, {"name", "附录"}};
    const QList<DirectoryNodePtr> top = LectureLogic::_buildTreeFromAPIResponse(json::array({bare}));
    ASSERT_EQ(top.size(), 1);
    EXPECT_FALSE(top.first()->parentId.has_value());
    EXPECT_FALSE(top.first()->filePath.has_value());
    EXPECT_EQ(top.first()->level, 2);
    EXPECT_FALSE(top.first()->isFile());
}

TEST(DirectoryTreeTest, AllNodesArePreOrder)
{
    // The tree is 1[2[3] 4] 5[6]; a walk level by level would give 1 5 2 4 6 3 instead.
    const QList<DirectoryNodePtr> top = LectureLogic::_buildTreeFromAPIResponse(
        json::array({entry(1, nullptr), entry(2, 1), entry(3, 2), entry(4, 1), entry(5, nullptr), entry(6, 5)}));
    EXPECT_EQ(ids(LectureLogic::getAllNodes(top)), (QList<qint64>{1, 2, 3, 4, 5, 6}));
}

// A lecture controller with a tree: two chapter folders of files and a file at the top.
struct NeighbourTest : ::testing::Test
{
    LectureLogic *logic = nullptr;
    const QString oss = QStringLiteral("http://oss.test/");

    void SetUp() override
    {
        Registry::instance().clear();
        ConfigUtil::ossUrl = oss;
        logic = Registry::instance().put<LectureLogic>();
        // The tree is 10[11 12] 20[21] 30. Folder 10 has a null path and folder 20 an empty one,
        // so both kinds of folder occur in the tests below.
        logic->directoryTree.assign(LectureLogic::_buildTreeFromAPIResponse(
            json::array({entry(10, nullptr), entry(11, 10, "a.pdf"), entry(12, 10, "b.pdf"), entry(20, nullptr, ""),
                         entry(21, 20, "c.pdf"), entry(30, nullptr, "d.pdf")})));
    }
    void TearDown() override { Registry::instance().clear(); }

    DirectoryNodePtr node(qint64 id) const
    {
        for (const DirectoryNodePtr &n : LectureLogic::getAllNodes(logic->directoryTree.get()))
            if (n->id == id)
                return n;
        return nullptr;
    }
    // -1 stands for no neighbour, so that a null pointer fits in the tables of ids.
    static qint64 idOf(const DirectoryNodePtr &n) { return n ? n->id : -1; }
};

TEST_F(NeighbourTest, NeighboursOfTheCurrentDocumentInPreOrder)
{
    struct Case
    {
        const char *url; // after the prefix; nullptr: ""
        qint64 next;
        qint64 previous;
    };
    // Folders count as neighbours: in the pre-order 10 11 12 20 21 30, the file b.pdf is 12, so
    // next is the folder 20 and previous is 11.
    const Case cases[] = {
        {nullptr, -1, -1}, {"a.pdf", 12, 10}, {"b.pdf", 20, 11},
        {"c.pdf", 30, 20}, {"d.pdf", -1, 21}, {"elsewhere.pdf", 10, -1}, // not in the tree: "next" is the first entry
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url ? c.url : "(empty)");
        // Only the URL is set, with no selection: the neighbours are found from the current
        // document, here given as the full URL with its prefix.
        logic->pdfUrl = c.url ? oss + QString::fromUtf8(c.url) : QString();
        EXPECT_EQ(idOf(logic->getNextNode()), c.next);
        EXPECT_EQ(idOf(logic->getPreviousNode()), c.previous);
    }
}

TEST_F(NeighbourTest, MovesSelectTheNeighbourFileAndSkipPathlessFolders)
{
    logic->updateSelectedFile(node(11));
    logic->moveToNextChapter();
    EXPECT_EQ(logic->selectedNodeId(), 12);
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("b.pdf"));
    logic->moveToPreviousChapter();
    EXPECT_EQ(logic->selectedNodeId(), 11);
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("a.pdf"));

    // Before a.pdf comes folder 10, which has no path at all: the move does nothing.
    logic->moveToPreviousChapter();
    EXPECT_EQ(logic->selectedNodeId(), 11);
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("a.pdf"));

    // Entry 11 stays selected; only the document is gone, which is enough to stop the move.
    logic->pdfUrl = QString();
    logic->moveToNextChapter();
    EXPECT_EQ(logic->selectedNodeId(), 11) << "no document, no neighbour";
}

TEST_F(NeighbourTest, ViewerConfigOnlyLetsTheViewerMoveToDocuments)
{
    const PdfViewerConfig config = lecture::PdfPreView::configFor(logic);
    EXPECT_EQ(config.pdfUrl, &logic->pdfUrl);
    EXPECT_TRUE(config.enableChapterNavigation);
    EXPECT_EQ(config.backgroundColor, QColor::fromRgba(0xFF2F4F4F));

    using Side = DocumentNeighbours::Side;
    ASSERT_TRUE(config.neighbours);
    DocumentNeighbours &near = *config.neighbours;
    logic->updateSelectedFile(node(12));
    EXPECT_EQ(idOf(logic->getNextNode()), 20);
    EXPECT_FALSE(near.canNavigateTo(Side::Next)) << "a folder, even with an empty path";

    logic->updateSelectedFile(node(21));
    ASSERT_TRUE(near.canNavigateTo(Side::Next));
    near.navigate(Side::Next);
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("d.pdf"));
    EXPECT_FALSE(near.canNavigateTo(Side::Next)) << "nothing after the last file";
    near.navigate(Side::Previous);
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("c.pdf"));

    // A failed load hands the selection back to the document still on show.
    near.keepShowing(oss + QStringLiteral("d.pdf"));
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("d.pdf"));
    EXPECT_EQ(logic->selectedNodeId(), 30);

    auto withChildren = std::make_shared<DirectoryNode>();
    withChildren->filePath = QStringLiteral("e.pdf");
    withChildren->children.append(std::make_shared<DirectoryNode>());
    EXPECT_FALSE(lecture::LectureNeighbours::isDocument(withChildren)) << "a path with children acts as a folder";
    EXPECT_FALSE(lecture::LectureNeighbours::isDocument(nullptr));
}

TEST_F(NeighbourTest, PdfUrlUpdatesPrintOnlyRealChanges)
{
    ConsoleCapture console;
    // Three calls, two lines: the repeated path changes nothing. The null string clears the URL
    // and gets no prefix.
    logic->updatePdfUrl(QStringLiteral("a.pdf"));
    logic->updatePdfUrl(QStringLiteral("a.pdf"));
    logic->updatePdfUrl(QString());
    EXPECT_EQ(console.matching(QStringLiteral("Selected PDF URL updated")),
              (QStringList{QStringLiteral("Selected PDF URL updated: http://oss.test/a.pdf"),
                           QStringLiteral("Selected PDF URL updated: ")}));
    EXPECT_EQ(logic->pdfUrl(), QString());

    // Selecting a folder without a path leaves the document alone.
    logic->updatePdfUrl(QStringLiteral("b.pdf"));
    logic->updateSelectedFile(node(10));
    EXPECT_EQ(logic->selectedNodeId(), 10);
    EXPECT_EQ(logic->selectedNode(), node(10));
    EXPECT_EQ(logic->pdfUrl(), oss + QStringLiteral("b.pdf"));
}

} // namespace
