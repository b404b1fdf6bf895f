// tessary-outline <file>: prints the outline of one PDF file in the listing of
// component/pdf_viewer/outline_listing.h and exits (1 when the file is no PDF).
//
// The reader's pane runs it in a process of its own. The PDF library finds each
// entry's page by loading the pages on the way and never lets them go again (some
// 20 MB for a lecture of 300 pages, each time an outline is read), and it holds its
// one lock for the whole walk (half a second for 3000 pages), which would stop the
// window's own drawing and searching meanwhile. Here both end with the process.
#include "component/pdf_viewer/outline_listing.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: tessary-outline <file>\n", stderr);
        return 2;
    }
    QPdfDocument document;
    if (document.load(args.at(1)) != QPdfDocument::Error::None)
        return 1;
    QPdfBookmarkModel outline;
    outline.setDocument(&document);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(outline_listing::write(outline, int(QPdfBookmarkModel::Role::Page)));
    return out.flush() ? 0 : 1;
}
