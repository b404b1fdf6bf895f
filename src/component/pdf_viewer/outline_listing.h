#pragma once
// The outline as the outline reader (tessary-outline) prints it and the reader's
// pane reads it back: one entry per line, "<level>\t<page>\t<title>\n", levels from
// 0, pages from 0, the title in UTF-8 with its control characters made spaces.
// The listing comes from another process that read a file from outside, so reading
// it holds every bound below and skips lines that break them.
#include <QAbstractItemModel>
#include <QByteArray>

class QStandardItem;

namespace outline_listing {

inline constexpr int kMaxLevels = 32;
inline constexpr int kMaxEntries = 10'000;
inline constexpr int kMaxTitleChars = 500;
inline constexpr int kMaxPage = 10'000'000;
inline constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

// The entries of `outline` (column 0, depth first) with their pages under `pageRole`.
QByteArray write(const QAbstractItemModel &outline, int pageRole);

// Appends the entries of `listing` under `root`, each with its page under `pageRole`.
// A level deeper than one below the entry before is taken as one below it.
void read(const QByteArray &listing, QStandardItem *root, int pageRole);

} // namespace outline_listing
