#pragma once
// Adds an outline (bookmarks) to a PDF that QPdfWriter wrote, which has no way to
// write one itself: an incremental update appends the outline's objects and a new
// catalog that points at them, leaving the original bytes as they were.
#include <QByteArray>
#include <QList>
#include <QString>

namespace devserver {

struct OutlineEntry
{
    QString title;
    int page = 1;  // 1-based
    int level = 0; // 0: top; 1: under the top entry before it
};

// `pdf` with the outline added; unchanged when its structure is not what QPdfWriter
// writes (a classic cross-reference table, one flat page list).
QByteArray withOutline(const QByteArray &pdf, const QList<OutlineEntry> &entries);

} // namespace devserver
