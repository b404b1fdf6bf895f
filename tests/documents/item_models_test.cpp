// The two item models under Qt's model checker: every index, parent, row count and
// change signal that a view may rely on stays consistent through builds, resets and
// highlights. The checker reports through the log; the cases collect its reports.
#include "../support/test_util.h"
#include "app/home/pages/lecture/directory_model.h"
#include "component/table/table_data.h"
#include "support/qstring_print.h"

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts a model under QAbstractItemModelTester for its life and keeps what the
// tester says (it warns under "qt.modeltest"); other messages go on as before.
// One at a time: the reports have no model's name on them.
class ModelCheck
{
public:
    explicit ModelCheck(QAbstractItemModel *model)
    {
        s_reports = &m_reports;
        s_previous = qInstallMessageHandler(&ModelCheck::handle);
        m_tester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
        s_reports = nullptr;
    }
    ModelCheck(const ModelCheck &) = delete;
    ModelCheck &operator=(const ModelCheck &) = delete;

    const QStringList &reports() const { return m_reports; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_reports && context.category && qstrcmp(context.category, "qt.modeltest") == 0)
            s_reports->append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }

    static inline QStringList *s_reports = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_reports;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

json entry(qint64 id, json parent, json path = nullptr)
{
    return {
        {"id", id}, {"parent_id", parent}, {"level", 1}, {"name", "条目" + std::to_string(id)}, {"file_path", path}};
}

// A list that answers for indexes that are not its own (the invalid one included)
// and counts rows under its rows: the kind of slip the checker exists for.
class BrokenList : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &) const override { return 2; }
    QVariant data(const QModelIndex &, int) const override { return QStringLiteral("行"); }
};

TEST(ItemModelsTest, TheCheckerReportsABrokenModel)
{
    BrokenList broken;
    const ModelCheck check(&broken);
    EXPECT_FALSE(check.reports().isEmpty()) << "the reports reach the case";
}

TEST(ItemModelsTest, TheChapterTreeStaysConsistentThroughItsResets)
{
    DirectoryTreeModel model;
    const ModelCheck check(&model);
    // Folders two deep, each after a sibling (so no parent sits in the first row), a
    // document at each depth, and a folder without entries.
    const QList<DirectoryNodePtr> tree = directory_tree::build(json::array({
        entry(5, nullptr, "c.pdf"),
        entry(6, nullptr),
        entry(1, nullptr),
        entry(4, 1, "b.pdf"),
        entry(2, 1),
        entry(8, 2, "e.pdf"),
        entry(3, 2, "a.pdf"),
    }));
    model.reset(tree);
    EXPECT_EQ(model.rowCount(), 3);
    // Each entry is found where the tree has it, at its depth.
    for (const DirectoryNodePtr &node : directory_tree::preOrder(tree)) {
        const QModelIndex at = model.indexOf(node.get());
        ASSERT_TRUE(at.isValid()) << node->id;
        EXPECT_EQ(model.nodeAt(at), node);
        int depth = 0;
        for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
            ++depth;
        EXPECT_EQ(model.depthOf(at), depth) << node->id;
    }
    model.reset(directory_tree::build(json::array({entry(7, nullptr, "d.pdf")})));
    EXPECT_EQ(model.rowCount(), 1);
    model.reset({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(check.reports(), QStringList());
}

TEST(ItemModelsTest, TheLectureRowsStayConsistentThroughTheirHighlight)
{
    const QList<ColumnData> columns{{QStringLiteral("编号"), QStringLiteral("id"), 0},
                                    {QStringLiteral("讲义名称"), QStringLiteral("name"), 180},
                                    {QStringLiteral("专业"), QStringLiteral("major_name"), 90}};
    QStringList tapped;
    LectureDataSource rows([&](const QString &id) { tapped << id; }, columns,
                           {json{{"id", 11}, {"name", "结构化面试"}, {"major_name", "公共"}},
                            json{{"id", 12}, {"name", "无领导小组"}}, json{{"id", 13}, {"major_name", nullptr}}});
    {
        const ModelCheck check(&rows);
        EXPECT_EQ(rows.rowCount(), 3);
        EXPECT_EQ(rows.columnCount(), 3);
        rows.tapRow(1);
        rows.tapRow(2);
        rows.tapRow(3); // past the end: nothing
        rows.tapRow(-1);
        EXPECT_EQ(check.reports(), QStringList());
    }
    EXPECT_EQ(tapped, (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
    EXPECT_EQ(rows.selectedIndex(), 2);

    LectureDataSource none(nullptr, columns, {});
    const ModelCheck check(&none);
    none.tapRow(0);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(check.reports(), QStringList());
}

} // namespace
