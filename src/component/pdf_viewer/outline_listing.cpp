/*
 * Turns an outline model into tab-separated lines and back. Writing walks the tree depth first, so
 * a line's level and its place after the lines before it are enough to rebuild the tree. Reading
 * keeps the chain of open parents and hangs each accepted line under one of them.
 */
#include "outline_listing.h"

#include <QList>
#include <QStandardItem>
#include <algorithm>

namespace outline_listing {
namespace {

void writeLevel(const QAbstractItemModel &outline, const QModelIndex &parent, int level, int pageRole, QByteArray &out)
{
    for (int row = 0; row < outline.rowCount(parent); ++row) {
        const QModelIndex index = outline.index(row, 0, parent);
        QString title = index.data(Qt::DisplayRole).toString();
        for (QChar &c : title) {
            // A tab or line break left in a title would split its line. The two separators are not
            // in the control category, so they are tested by name.
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        }
        out += QByteArray::number(level) + '\t' + QByteArray::number(index.data(pageRole).toInt()) + '\t'
            + title.toUtf8() + '\n';
        writeLevel(outline, index, level + 1, pageRole, out);
    }
}

// A whole number within [0, limit], or -1.
int boundedNumber(QByteArrayView text, int limit)
{
    // Nine digits reach at most 999,999,999, which fits an int, so the loop cannot overflow before
    // the limit is tested.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= limit ? value : -1;
}

} // namespace

QByteArray write(const QAbstractItemModel &outline, int pageRole)
{
    QByteArray out;
    writeLevel(outline, QModelIndex(), 0, pageRole, out);
    return out;
}

void read(const QByteArray &listing, QStandardItem *root, int pageRole)
{
    if (listing.size() > kMaxBytes)
        return;
    QList<QStandardItem *> parents{root}; // parents[n] holds the entries of level n
    int entries = 0;
    for (const QByteArray &line : listing.split('\n')) {
        const qsizetype firstTab = line.indexOf('\t');
        const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
        // Also skips the empty piece after the last line break.
        if (secondTab < 0)
            continue;
        const int level = boundedNumber(line.first(firstTab), kMaxLevels - 1);
        const int page = boundedNumber(line.sliced(firstTab + 1, secondTab - firstTab - 1), kMaxPage);
        if (level < 0 || page < 0)
            continue;
        const QString title = QString::fromUtf8(line.sliced(secondTab + 1)).left(kMaxTitleChars);
        auto *item = new QStandardItem(title);
        item->setData(page, pageRole);
        item->setEditable(false);
        // Levels 0, 1, 3 give 0, 1, 2: the third entry goes under the second. A following level 0
        // cuts the chain back to the root, which is never removed.
        const int at = std::min(level, int(parents.size()) - 1);
        parents.at(at)->appendRow(item);
        parents.resize(at + 1);
        parents.append(item);
        if (++entries == kMaxEntries)
            break;
    }
}

} // namespace outline_listing
