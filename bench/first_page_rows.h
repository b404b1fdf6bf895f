#pragma once
// Document to first page in the lecture screen: from the click on a document's row
// (its copies cached, another document on show) to page 1 drawn, against a bare
// QPdfView window of the viewer's pane size opening the same plain file; from the
// encrypted copy against that anchor plus `openssl enc -d` of the same file, both
// measured in the same turn. Meant for a real window (Xvfb).
#include "lecture_screen.h"

#include <QString>
#include <QStringList>

namespace bench {

struct FirstPageRows
{
    bool met = true;
    QStringList rows; // the table's rows
};

// `paths`: the documents of lecture 2's tree to open; `between`: one shown before each
// click, so that the click opens its document anew; `scratch`: a folder for files.
FirstPageRows firstPageRows(LectureScreen &screen, const QStringList &paths, const QString &between, int runs,
                            const QString &scratch);

} // namespace bench
