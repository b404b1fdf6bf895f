#pragma once
// A document's outline, read by the outline reader (tessary-outline, beside the
// program) in a process of its own: the PDF library keeps every page its outline
// walk loads and holds its one lock for the whole walk, so the window's process
// never does it. The reader's listing (outline_listing.h) becomes a plain item
// model of titles, levels and 0-based pages under kOutlinePageRole.
#include <QStandardItemModel>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

inline constexpr int kOutlinePageRole = Qt::UserRole + 1;

// The outline of the PDF file at `path`; an empty model when it has none, the file
// cannot be read, or the reader is missing, fails, says too much or takes too long.
QCoro::Task<std::shared_ptr<QStandardItemModel>> readOutlineEntries(QString path);

// Where the outline reader is looked for: beside the running program.
QString outlineReaderProgram();
