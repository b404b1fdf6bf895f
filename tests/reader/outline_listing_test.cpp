// The outline comes from the outline reader's process as a listing: written from the
// PDF library's model, read back within its bounds whatever the other side printed.
#include "component/pdf_viewer/outline_listing.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

// The item role that holds an entry's page. write() and read() take the role as an argument, so
// the test can choose its own.
constexpr int kPage = Qt::UserRole + 7;

// "title@page" per entry, children in brackets: a tree in one line for the tables.
QString shape(const QStandardItem *parent)
{
    QStringList parts;
    for (int row = 0; row < parent->rowCount(); ++row) {
        const QStandardItem *item = parent->child(row);
        // An item without a page would show as 0, since toInt() gives 0 for an empty value.
        QString part = item->text() + QLatin1Char('@') + QString::number(item->data(kPage).toInt());
        if (item->rowCount() > 0)
            part += QLatin1Char('[') + shape(item) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// Reads into a new model each time, so entries of one case cannot appear in the next. A listing
// without usable lines gives an empty string.
QString readBack(const QByteArray &listing)
{
    QStandardItemModel model;
    outline_listing::read(listing, model.invisibleRootItem(), kPage);
    return shape(model.invisibleRootItem());
}

} // namespace

TEST(OutlineListingTest, WhatIsWrittenIsReadBack)
{
    QStandardItemModel outline;
    auto *first = new QStandardItem(QStringLiteral("第1讲　真题精讲"));
    first->setData(3, kPage);
    // Tab and newline are the listing's own separators. Both come back as spaces in the title
    // expected below.
    auto *child = new QStandardItem(QStringLiteral("例题\t一\n(续)"));
    child->setData(4, kPage);
    first->appendRow(child);
    outline.appendRow(first);
    auto *second = new QStandardItem(QStringLiteral("Appendix"));
    second->setData(290, kPage);
    outline.appendRow(second);

    const QByteArray listing = outline_listing::write(outline, kPage);
    EXPECT_EQ(listing.count('\n'), 3) << "a title's own line breaks and tabs do not make lines";
    EXPECT_EQ(readBack(listing), QStringLiteral("第1讲　真题精讲@3[例题 一 (续)@4],Appendix@290"));
}

TEST(OutlineListingTest, ReadingHoldsItsBounds)
{
    // Has to be longer than kMaxTitleChars, or the last case would cut nothing.
    const QByteArray longTitle(2000, 'x');
    // A line is level, page and title with tabs between them. In "a level jump", b asks for level
    // 5 straight after level 0 and is placed at level 1; c at level 1 then becomes its sibling,
    // giving a@0[b@1,c@2]. A skipped line does not stop the lines after it from being read.
    const struct
    {
        const char *what;
        // Bytes and not a QString, so that invalid UTF-8 can be given. That literal is split
        // before its "a", which the hex escape would otherwise take as another digit.
        QByteArray listing;
        QString shape;
    } cases[] = {
        {"nothing", "", ""},
        {"no newline at the end", "0\t1\ta", "a@1"},
        {"a level jump is one level down", "0\t0\ta\n5\t1\tb\n1\t2\tc\n", "a@0[b@1,c@2]"},
        {"back to the top", "0\t0\ta\n1\t1\tb\n0\t2\tc\n", "a@0[b@1],c@2"},
        {"a first entry below the top goes to the top", "3\t9\ta\n", "a@9"},
        {"lines without their fields are skipped", "0\t1\n\n0 1 a\n0\t2\tb\n", "b@2"},
        {"negative and non-numbers are skipped", "-1\t0\ta\n0\t-2\tb\n0\tx\tc\n0\t3\td\n", "d@3"},
        {"a level beyond the deepest is skipped", "40\t0\ta\n0\t1\tb\n", "b@1"},
        {"a page beyond any document is skipped", "0\t99999999999\ta\n0\t10000001\tb\n0\t7\tc\n", "c@7"},
        {"a tab inside the title stays in it", "0\t1\ta\tb\n", "a\tb@1"},
        {"broken UTF-8 becomes replacement characters",
         "0\t1\t\xff\xfe"
         "a\n",
         QStringLiteral("\ufffd\ufffda@1")},
        {"a long title is cut", "0\t1\t" + longTitle + "\n",
         QString(outline_listing::kMaxTitleChars, QLatin1Char('x')) + QStringLiteral("@1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readBack(c.listing), c.shape) << c.what;
}

TEST(OutlineListingTest, TooManyEntriesOrBytesAreRefused)
{
    QByteArray many;
    // All entries are at level 0, so the model's top row count is their total. The listing itself
    // has to stay within kMaxBytes, or it would be refused whole.
    for (int i = 0; i < outline_listing::kMaxEntries + 50; ++i)
        many += "0\t" + QByteArray::number(i) + "\te\n";
    QStandardItemModel model;
    outline_listing::read(many, model.invisibleRootItem(), kPage);
    EXPECT_EQ(model.rowCount(), outline_listing::kMaxEntries) << "entries past the limit are dropped";

    // A good line of 6 bytes, then kMaxBytes more, puts the listing 6 bytes over. The empty result
    // shows that even the good line is not taken.
    QByteArray huge = "0\t1\ta\n";
    huge += QByteArray(outline_listing::kMaxBytes, 'y');
    EXPECT_EQ(readBack(huge), QString()) << "a listing above its size is not read at all";
}
