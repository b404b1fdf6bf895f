#pragma once
// A document viewer as the lecture and question-book screens hold one, against the
// development backend: its seeded documents, the viewer pushed as a page route and
// the waits on what it shows. Shared by the viewer, document and fault tests.
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "test_util.h"
#include "toolkit/observable.h"

#include <QString>
#include <source_location>

// A lecture document of the object store with at least `minPages` pages; `skip`
// passes over that many (so a test can take several different ones).
struct SeedDocument
{
    QString path;
    int pages = 0;
};
SeedDocument lectureDocument(int minPages = 1, int skip = 0);

// A viewer watching `url` in a page route "ViewerPage" on top of the navigator,
// returned once it is on screen.
CommonPdfViewer *pushViewerPage(Observable<QString> &url, PdfViewerConfig config = {});

// The viewer has no load running and shows `url`.
WaitResult waitDocumentShown(CommonPdfViewer *viewer, const QString &url, int timeoutMs = 10000,
                             std::source_location where = std::source_location::current());
// Ready for the reader: waitDocumentShown, then its page control on screen at its
// laid-out size (a control that a layout takes while its parent shows is shown and
// sized by events posted for a later turn, and a jump before them lands on pages laid
// out for no width), and at its saved page when it had one.
WaitResult waitDocumentReady(CommonPdfViewer *viewer, const QString &url, int timeoutMs = 10000,
                             std::source_location where = std::source_location::current());
