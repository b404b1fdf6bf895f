#pragma once
// Draws the object store's documents as real PDF files (QPdfWriter + QPainter):
// Chinese text in "Noto Sans CJK SC" with a page number on every page.
#include "seed_data.h"

#include <QByteArray>

namespace devserver {

// At least this many bytes for the large scanned document.
inline constexpr qint64 kLargeDocumentBytes = 50LL * 1024 * 1024;

QByteArray renderDocument(const seed::Document &doc);

// A PDF of `pages` small pages, each with its number in a standard face, written
// directly (QPdfWriter would take minutes for 200,000 pages): about 270 bytes a page.
QByteArray writeSmallPages(int pages);

// Installer download: plain pseudo-random bytes of a fixed size.
QByteArray installerBytes();

} // namespace devserver
