#pragma once
// The lecture screen on its own, against the development backend: opening it,
// waiting for its list, clicking lectures and chapter entries as a person does.
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/lecture_view.h"
#include "app/home/pages/lecture/view.h"
#include "component/pagination/view.h"
#include "component/table/data_table.h"
#include "documents_fixture.h"

#include <QTreeView>
#include <memory>

namespace documents_test {

struct LectureScreenTest : DocumentsTest
{
    std::unique_ptr<LecturePage> page;
    LectureLogic *logic = nullptr;

    void SetUp() override
    {
        DocumentsTest::SetUp();
        timing->lectures.settleMs = 20;
    }
    void TearDown() override
    {
        page.reset();
        DocumentsTest::TearDown();
    }
    // Shows the screen; with `waitForList`, until the load chain has ended.
    void open(bool waitForList = true)
    {
        page = openLecturePage({1440, 820}, waitForList);
        logic = page->logic();
        ASSERT_NE(logic, nullptr);
    }
    void settleList(int requests)
    {
        ASSERT_TRUE(waitUntil([&] { return lectureListRequests().size() >= requests && !logic->isLoading(); },
                              "the list requests and their answers"));
    }
    DataTable *table() const { return page->findChild<DataTable *>(QStringLiteral("lecture_table")); }
    LectureFileView *files() const { return page->findChild<LectureFileView *>(QStringLiteral("file_table")); }
    PaginationPage *pager() const { return page->findChild<PaginationPage *>(QStringLiteral("pagination")); }
    void clickRow(int row)
    {
        DataTable *t = table();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->isVisible());
        const QRect cell = t->visualRect(t->model()->index(row, 1));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Clicks a lecture row and waits for its tree, or its failure line.
    void openLecture(int row)
    {
        ASSERT_LT(row, logic->lectures.size());
        const QString id = QString::number(logic->lectures.at(row).value("id", qint64(0)));
        ConsoleCapture console;
        clickRow(row);
        ASSERT_EQ(logic->currentLectureId(), id) << "the click reached row " << row;
        // The answer comes in its own time (the viewer may be busy with a document):
        // this lecture's tree, or its failure line.
        ASSERT_TRUE(waitUntil(
            [&] {
                return !console.matching(QStringLiteral("Directory tree of lecture %1: ").arg(id)).isEmpty()
                    || !console.matching(QStringLiteral("Failed to load directory tree: ")).isEmpty();
            },
            "the lecture's tree or its failure line"));
        flushLayouts(); // the new tree's rows laid out before they are tapped
    }
    DirectoryNodePtr node(qint64 id) const
    {
        for (const DirectoryNodePtr &n : LectureLogic::getAllNodes(logic->directoryTree.get()))
            if (n->id == id)
                return n;
        return nullptr;
    }
    void tapEntry(qint64 id)
    {
        const DirectoryNodePtr n = node(id);
        ASSERT_NE(n, nullptr) << id;
        const QRect rect = files()->rowRect(n.get());
        ASSERT_TRUE(rect.isValid()) << id;
        QTest::mouseClick(files()->tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QList<qint64> topIds() const
    {
        QList<qint64> ids;
        for (const DirectoryNodePtr &n : logic->directoryTree)
            ids << n->id;
        return ids;
    }
};

} // namespace documents_test
