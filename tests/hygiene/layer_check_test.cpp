// Includes point one way: down the layers of src/, never from the development
// backend into src/, and never from a controller to a widget.
#include "layer_check.h"
#include "support/qstring_print.h"

#include <QDir>
#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

using namespace layers;

namespace {

// ---- the checker on made-up trees ----------------------------------------------

// A widget module of a few classes, in Qt's shapes.
WidgetModule fakeQt()
{
    // QStyledItemDelegate has a header here, yet its bases never reach QWidget. That tells the two
    // tests apart: including its header is a breach for a controller, while including a project
    // class derived from it is not.
    WidgetModule qt;
    qt.headers = {QStringLiteral("QtWidgets"),
                  QStringLiteral("QWidget"),
                  QStringLiteral("QFrame"),
                  QStringLiteral("QLabel"),
                  QStringLiteral("qlabel.h"),
                  QStringLiteral("QDialog"),
                  QStringLiteral("QStyledItemDelegate")};
    // QLabel reaches QWidget only through QFrame, so recognising it takes a walk along the chain
    // and not just a look at the direct bases.
    qt.bases = {{QStringLiteral("QWidget"), {QStringLiteral("QObject"), QStringLiteral("QPaintDevice")}},
                {QStringLiteral("QFrame"), {QStringLiteral("QWidget")}},
                {QStringLiteral("QLabel"), {QStringLiteral("QFrame")}},
                {QStringLiteral("QDialog"), {QStringLiteral("QWidget")}},
                {QStringLiteral("QAbstractItemDelegate"), {QStringLiteral("QObject")}},
                {QStringLiteral("QStyledItemDelegate"), {QStringLiteral("QAbstractItemDelegate")}}};
    return qt;
}

// A Violation without its message, so the table pins down rule, file and line while the wording
// can change freely; a separate test below covers the wording.
struct Found
{
    Rule rule;
    QString file;
    int line;
    bool operator==(const Found &) const = default;
};

// GoogleTest finds this overload by argument type, so it has to stay in the same namespace as
// Found. The rule prints as its number, for example "0 src/common/b.h:1" for Upward.
void PrintTo(const Found &f, std::ostream *os)
{
    *os << int(f.rule) << ' ' << f.file.toStdString() << ':' << f.line;
}

struct TreeCase
{
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    QList<SourceFile> files;
    QList<Found> expected;
};

void PrintTo(const TreeCase &c, std::ostream *os)
{
    *os << c.name;
}

SourceFile file(const char *path, const char *text)
{
    return {QString::fromUtf8(path), QString::fromUtf8(text)};
}

const QList<TreeCase> kTrees{
    {"IncludesDownAndWithinALayerPass",
     {file("src/toolkit/registry.h", "#pragma once\n#include <QObject>\n"),
      file("src/common/json.h", "#include \"toolkit/registry.h\"\n"),
      file("src/api/user_api.cpp", "#include \"user_api.h\"\n#include \"common/json.h\"\n#include \"models/info.h\"\n"),
      file("src/api/user_api.h", ""), file("src/models/info.h", "#include \"services/service.h\"\n"),
      file("src/services/service.h", "#include \"api/user_api.h\"\n"),
      file("src/theme/theme.h", "#include \"ex/ex_hint.h\"\n#include \"api/user_api.h\"\n"),
      file("src/ex/ex_hint.h", "#include \"theme/theme.h\"\n"),
      file("src/component/table/table.h", "#include \"../lottery/roulette.h\"\n#include \"theme/theme.h\"\n"),
      file("src/component/lottery/roulette.h", "#include \"ex/ex_hint.h\"\n"),
      file("src/app/home/view.cpp", "#include \"component/table/table.h\"\n#include \"state.h\"\n"),
      file("src/state.h", "#include \"component/table/table.h\"\n#include \"app/home/view.h\"\n"),
      file("src/app/home/view.h", ""), file("devserver/backend.cpp", "#include \"backend.h\"\n#include <QObject>\n"),
      file("devserver/backend.h", "")},
     {}},
    {"AnUpwardIncludeWithTheFolderPrefixIsNamedByFileAndLine",
     {file("src/common/config_util.cpp", "#include \"config_util.h\"\n\n#include \"api/config_api.h\"\n"),
      file("src/common/config_util.h", ""), file("src/api/config_api.h", "")},
     {{Rule::Upward, QStringLiteral("src/common/config_util.cpp"), 3}}},
    {"AnUpwardIncludeRelativeToTheFilesFolder",
     {file("src/component/table/table_data.cpp", "#include \"table_data.h\"\n#include \"../../app/lecture/logic.h\"\n"),
      file("src/component/table/table_data.h", ""), file("src/app/lecture/logic.h", "")},
     {{Rule::Upward, QStringLiteral("src/component/table/table_data.cpp"), 2}}},
    {"EveryLowerLayerIncludingAHigherOneIsCaught",
     {file("src/toolkit/a.h", "#include \"common/b.h\"\n"), file("src/common/b.h", "#include \"services/c.h\"\n"),
      file("src/services/c.h", "#include \"ex/d.h\"\n"), file("src/ex/d.h", "#include \"component/e/e.h\"\n"),
      file("src/component/e/e.h", "#include \"app/f.h\"\n"), file("src/app/f.h", "")},
     {{Rule::Upward, QStringLiteral("src/component/e/e.h"), 1},
      {Rule::Upward, QStringLiteral("src/common/b.h"), 1},
      {Rule::Upward, QStringLiteral("src/ex/d.h"), 1},
      {Rule::Upward, QStringLiteral("src/services/c.h"), 1},
      {Rule::Upward, QStringLiteral("src/toolkit/a.h"), 1}}},
    {"TheFilesDirectlyInSrcSitWithApp",
     {file("src/component/lottery/roulette.cpp", "#include \"state.h\"\n"), file("src/state.h", "")},
     {{Rule::Upward, QStringLiteral("src/component/lottery/roulette.cpp"), 1}}},
    {"IncludesInCommentsDoNotCountButOneAfterACommentInAStringDoes",
     {file("src/common/http_util.cpp",
           "// #include \"ex/ex_hint.h\"\n"
           "/*\n#include \"ex/ex_hint.h\"\n*/\n"
           "const char *glob = \"/*\"; const char *raw = R\"(*/ //)\";\n"
           "#include \"ex/ex_hint.h\" // a toast\n"),
      file("src/ex/ex_hint.h", "")},
     {{Rule::Upward, QStringLiteral("src/common/http_util.cpp"), 6}}},
    {"TheDevelopmentBackendIncludesNothingOfSrcHoweverItIsSpelled",
     {file("devserver/backend.cpp",
           "#include \"backend.h\"\n#include \"src/common/json.h\"\n"
           "#include \"../src/toolkit/console.h\"\n#include <common/json.h>\n"
           "#include \"deploy_settings.h\"\n"),
      file("devserver/backend.h", ""), file("src/common/json.h", ""), file("src/toolkit/console.h", "")},
     {{Rule::DevserverIncludesSrc, QStringLiteral("devserver/backend.cpp"), 2},
      {Rule::DevserverIncludesSrc, QStringLiteral("devserver/backend.cpp"), 3},
      {Rule::DevserverIncludesSrc, QStringLiteral("devserver/backend.cpp"), 4}}},
    {"AControllerIncludingAQtWidgetHeader",
     {file("src/app/home/head/logic.cpp",
           "#include <QObject>\n#include <QLabel>\n#include <QtWidgets/QDialog>\n"
           "#include <QtWidgets>\n#include <QTimer>\n#include \"qlabel.h\"\n")},
     {{Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 2},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 3},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 4},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 6}}},
    {"AControllerIncludingOurWidgetsDirectlyOrThroughTheirBases",
     {file("src/app/home/head/logic.cpp",
           "#include \"logic.h\"\n#include \"view.h\"\n#include \"../card/fancy.h\"\n"
           "#include \"component/table/model.h\"\n#include \"component/table/delegate.h\"\n"),
      file("src/app/home/head/logic.h", "class HeadLogic : public Controller\n{\n};\n"),
      file("src/app/home/head/view.h", "class HeadLogic;\nclass HeadMenu : public QWidget\n{\n};\n"),
      file("src/app/home/card/fancy.h",
           "#include \"component/card/base_card.h\"\n"
           "class Fancy final : public BaseCard<int>, private Helper\n{\n};\n"),
      file("src/component/card/base_card.h", "template <typename T>\nclass BaseCard : public QFrame\n{\n};\n"),
      file("src/component/table/model.h", "class Model : public QAbstractTableModel\n{\n};\n"),
      file("src/component/table/delegate.h", "class Delegate : public QStyledItemDelegate\n{\n};\n")},
     {{Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 2},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/home/head/logic.cpp"), 3}}},
    {"EveryControllerFileNameCountsAndNoOther",
     {file("src/app/exam/ws_logic.cpp", "#include <QLabel>\n"), file("src/app/exam/ws_logic.h", "#include <QLabel>\n"),
      file("src/app/lecture/logic_tree.cpp", "#include <QLabel>\n"),
      file("src/app/lecture/logic.h", "#include <QLabel>\n"),
      file("src/component/pagination/logic.cpp", "#include <QLabel>\n"),
      file("src/app/lecture/view.cpp", "#include <QLabel>\n"),
      file("src/app/lecture/logical.cpp", "#include <QLabel>\n"),
      file("src/app/lecture/logic.txt", "#include <QLabel>\n")},
     {{Rule::ControllerIncludesWidget, QStringLiteral("src/app/exam/ws_logic.cpp"), 1},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/exam/ws_logic.h"), 1},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/lecture/logic_tree.cpp"), 1},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/app/lecture/logic.h"), 1},
      {Rule::ControllerIncludesWidget, QStringLiteral("src/component/pagination/logic.cpp"), 1}}},
    {"AFolderOfSrcOutsideTheLayersIsReported",
     {file("src/widgets/ring.h", "#include \"toolkit/a.h\"\n"), file("src/toolkit/a.h", "")},
     {{Rule::FolderWithoutLayer, QStringLiteral("src/widgets/ring.h"), 1}}},
};

// Adds nothing to the GoogleTest base; it ties the parameter type to the suite name that TEST_P
// and the instantiation share.
class LayerCheckTable : public ::testing::TestWithParam<TreeCase>
{ };

TEST_P(LayerCheckTable, FindsExactlyTheViolations)
{
    const TreeCase &tree = GetParam();
    QList<Found> found;
    QStringList lines;
    // The described violations are kept beside the reduced ones so that a mismatch prints the full
    // messages and not just rule numbers.
    for (const Violation &v : check(tree.files, fakeQt())) {
        found << Found{v.rule, v.file, v.line};
        lines << describe(v);
        EXPECT_FALSE(v.message.isEmpty());
    }
    // check reports in the order of the input files, which need not be the order in which a case
    // lists its breaches, so both sides are sorted by file, line and rule. They stay lists, so a
    // breach reported twice still fails the comparison.
    auto sorted = [](QList<Found> list) {
        std::sort(list.begin(), list.end(), [](const Found &a, const Found &b) {
            return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
        });
        return list;
    };
    EXPECT_EQ(sorted(found), sorted(tree.expected)) << lines.join(QLatin1Char('\n')).toStdString();
}

// The name function replaces GoogleTest's default index, so a failing tree shows up by its case
// name.
INSTANTIATE_TEST_SUITE_P(Trees, LayerCheckTable, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase> &tree) { return std::string(tree.param.name); });

TEST(LayerCheck, AViolationNamesTheIncludeAndTheLayersLikeACompilerMessage)
{
    // Two empty lines come before the include, so the reported line must be 3. api is layer 2 and
    // common is layer 1, which makes this an upward include and gives a message with "above
    // common" in it.
    const QList<Violation> found = check(
        {file("src/common/encr_util.cpp", "\n\n#include \"api/config_api.h\"\n"), file("src/api/config_api.h", "")},
        fakeQt());
    // Has to stop the test on a mismatch, since first() below needs a list that is not empty.
    ASSERT_EQ(found.size(), 1);
    const QString text = describe(found.first());
    EXPECT_TRUE(text.startsWith(QStringLiteral("src/common/encr_util.cpp:3: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"api/config_api.h\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("above common"))) << text.toStdString();
}

// ---- the real tree -------------------------------------------------------------

const QString kRoot = QStringLiteral(TESSARY_SOURCE_DIR);

// Reads and checks the real tree on the first call and keeps the result for the life of the
// process, so the rule tests below share one scan. The statics sit inside the function so that
// they are built when a test runs, after kRoot has been initialised.
const QList<Violation> &treeViolations()
{
#ifdef TESSARY_QT_WIDGETS_DIR
    static const QString qtFolder = QStringLiteral(TESSARY_QT_WIDGETS_DIR);
#else
    static const QString qtFolder;
#endif
    static const QList<Violation> found = check(readTree(kRoot), readWidgetModule(qtFolder));
    return found;
}

// Picks one rule out of the shared result, so each test fails for its own rule alone. It reports
// every match and does not stop at the first, which gives the full list in one run.
void expectNone(Rule rule)
{
    for (const Violation &v : treeViolations()) {
        if (v.rule != rule)
            continue;
        // Places the failure at the offending include and not in this helper. The path is joined
        // to the root because violations carry relative ones, and it is held in a named string so
        // that c_str() stays valid while the failure is recorded.
        const std::string path = QDir(kRoot).filePath(v.file).toStdString();
        ADD_FAILURE_AT(path.c_str(), v.line) << v.message.toStdString();
    }
}

TEST(SourceTree, IsReadWithItsControllersAndQtsWidgets)
{
    // A scan that found nothing would pass every rule below.
    const QList<SourceFile> files = readTree(kRoot);
    // Compares the whole relative path, so this also checks that readTree gives paths in the form
    // the rules expect, starting with src/ or devserver/.
    const auto has = [&](const char *path) {
        return std::any_of(files.cbegin(), files.cend(),
                           [&](const SourceFile &f) { return f.path == QLatin1String(path); });
    };
    // A floor and not an exact count, so adding files does not break it, while a wrong root or a
    // folder that is not read does.
    EXPECT_GT(files.size(), 200);
    // These two cover both a plain controller name and one with a prefix, and the third shows that
    // the second top folder is read as well.
    EXPECT_TRUE(has("src/app/login/logic.cpp"));
    EXPECT_TRUE(has("src/app/home/pages/exam/ws_logic.cpp"));
    EXPECT_TRUE(has("devserver/backend.cpp"));
#ifdef TESSARY_QT_WIDGETS_DIR
    const WidgetModule qt = readWidgetModule(QStringLiteral(TESSARY_QT_WIDGETS_DIR));
#else
    WidgetModule qt;
#endif
    // Without the widget folder macro the module stays empty and this fails, so a build that lacks
    // Qt's headers cannot pass the controller rule merely by knowing no widgets.
    EXPECT_TRUE(qt.headers.contains(QStringLiteral("QLabel"))) << "Qt's widget headers were not found";
    // A made-up tree judged with the real Qt data. The first include depends on the header names;
    // the second needs the base classes parsed from Qt's headers, followed from Card through
    // QAbstractButton to QWidget. One violation for each gives the 2 expected below.
    const QList<Violation> probe = check({file("src/app/x/logic.cpp", "#include <QScrollArea>\n#include \"view.h\"\n"),
                                          file("src/app/x/view.h", "class Card : public QAbstractButton\n{\n};\n")},
                                         qt);
    EXPECT_EQ(probe.size(), 2) << "QScrollArea and QAbstractButton are known as widgets";
}

TEST(SourceTree, IncludesPointDownTheLayers)
{
    // The two rules belong together: a file in a folder without a layer is exempt from the upward
    // comparison, so the first check alone would let a new folder include whatever it likes.
    expectNone(Rule::Upward);
    expectNone(Rule::FolderWithoutLayer);
}

TEST(SourceTree, TheDevelopmentBackendIncludesNothingOfSrc)
{
    // Covers every spelling that resolves into src/, since the rule looks at the resolved path and
    // not at the text of the include.
    expectNone(Rule::DevserverIncludesSrc);
}

TEST(SourceTree, ControllersIncludeNoWidgetHeader)
{
    // Looks at what each controller includes directly; a header it includes is judged by the
    // classes that header declares, not by its own includes.
    expectNone(Rule::ControllerIncludesWidget);
}

} // namespace
