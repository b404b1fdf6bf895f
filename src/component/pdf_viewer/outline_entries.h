#pragma once
// A document's outline read off the window's thread. The PDF library finds each
// entry's page by walking the pages (half a second for a lecture of 3000 pages), so
// a worker opens its own copy of the document, reads the outline into a plain item
// model (titles, levels, 0-based pages under kOutlinePageRole) and hands the model
// over; the document on show is never touched from the worker.
#include <QStandardItemModel>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

inline constexpr int kOutlinePageRole = Qt::UserRole + 1;

// The outline of the PDF file at `path`; an empty model when it has none or the
// file cannot be read.
QCoro::Task<std::shared_ptr<QStandardItemModel>> readOutlineEntries(QString path);
