/*
 * Covers translation tables, theme colours and two list helpers. A table is filled from a JSON
 * file under a language name, and loading again under that name replaces the table instead of
 * merging; a bad file leaves it empty and prints a line. The theme checks pin colour parsing,
 * opacity and the order of the catalogue, from which a theme is chosen by its display name.
 */
#include "../support/test_util.h"
#include "component/messages/messages.h"
#include "ex/ex_list.h"
#include "ex/ex_string.h"
#include "theme/my_theme.h"
#include "theme/ui_theme.h"
#include "toolkit/app_error.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Messages, LoadsBothTablesAndReplacesOnReload)
{
    Messages m;
    run(m.init());
    EXPECT_FALSE(m.table(QStringLiteral("zh_CN")).isEmpty());
    EXPECT_FALSE(m.table(QStringLiteral("en_US")).isEmpty());

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.json"));
    const QString second = dir.filePath(QStringLiteral("b.json"));
    QFile f1(first), f2(second);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    f1.write(R"({"x":"1","y":"2"})");
    // Closing writes out the buffered text, without which the load below could find an empty file.
    f1.close();
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write(R"({"z":"3"})");
    f2.close();
    run(m.load(QStringLiteral("zh_CN"), first));
    run(m.load(QStringLiteral("zh_CN"), second));
    // The keys x and y from the first file are gone, so no stale translation outlives a reload.
    EXPECT_EQ(m.table(QStringLiteral("zh_CN")), (Messages::Table{{QStringLiteral("z"), QStringLiteral("3")}}));
}

TEST(Messages, MissingOrMalformedFilesGiveAnEmptyTableAndOneLine)
{
    Messages m;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Valid JSON, but the value is a number where the table needs text, which makes the file
    // malformed.
    f.write(R"({"x": 1})");
    f.close();
    ConsoleCapture console;
    run(m.load(QStringLiteral("a"), dir.filePath(QStringLiteral("missing.json"))));
    run(m.load(QStringLiteral("b"), bad));
    EXPECT_TRUE(m.table(QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(m.table(QStringLiteral("b")).isEmpty());
    // One line for the missing file and one for the malformed file.
    EXPECT_EQ(console.matching(QStringLiteral("Failed to load translations")).size(), 2);
}

TEST(Theme, RolesAndCatalogue)
{
    EXPECT_EQ(UiTheme::onBackgroundCopy(1.0).alpha(), 255);
    EXPECT_EQ(UiTheme::onBackgroundCopy(0.0).alpha(), 0);
    EXPECT_EQ(UiTheme::onBackgroundCopy(0.0).rgb(), UiTheme::onBackground().rgb());
    // The default opacity works out as 0.6, since 0.6 times 255 is 153; the border's 51 is
    // likewise 0.2 times 255.
    EXPECT_EQ(UiTheme::onBackgroundCopy().alpha(), 153);
    EXPECT_EQ(UiTheme::border().alpha(), 51);
    EXPECT_EQ(toColor(QStringLiteral("#516bfa")), QColor(0x51, 0x6b, 0xfa));
    // The leading hash sign is optional.
    EXPECT_EQ(toColor(QStringLiteral("feeac7")), QColor(0xfe, 0xea, 0xc7));

    QStringList names;
    for (const auto &t : themeCatalogue())
        names << t->name();
    // The order matters as well as the names, because the lists are compared element by element.
    EXPECT_EQ(names, (QStringList{"亮色", "红色", "咖啡色", "深色", "黄色", "青色"}));
    EXPECT_EQ(chooseTheme(QStringLiteral("咖啡色"))->background(), toColor(QStringLiteral("#feeac7")));
    EXPECT_EQ(chooseTheme(QString())->name(), QStringLiteral("亮色"));
    EXPECT_EQ(chooseTheme(QStringLiteral("青色"))->theme().brightness, Brightness::Dark);
}

TEST(ExList, EqualElementsShareTheFirstIndexAndNonMapsFail)
{
    QList<int> seen;
    const QList<QWidget *> widgets = toWidgetsWithIndex<QString>(
        {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")}, [&](const QString &, int i) -> QWidget * {
            // The index is found by equality and not by position, so three equal texts all get 0.
            // Callers that need distinct positions must pass distinct elements.
            seen << i;
            return new QLabel;
        });
    // The labels were made without a parent, so nothing else would delete them.
    qDeleteAll(widgets);
    EXPECT_EQ(seen, (QList<int>{0, 0, 0}));
    EXPECT_EQ(toListMap(json::parse(R"([{"a":1},{}])")).size(), 2);
    // One element that is not an object fails the whole list; an empty object, as in the line
    // before, is fine.
    EXPECT_THROW(toListMap(json::parse(R"([{"a":1},2])")), AppError);
}
