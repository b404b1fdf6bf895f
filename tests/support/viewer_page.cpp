#include "viewer_page.h"

#include "devserver/seed_data.h"
#include "gui/navigator.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QPdfPageNavigator>
#include <QPointer>
#include <gtest/gtest.h>

SeedDocument lectureDocument(int minPages, int skip)
{
    for (const auto &doc : devserver::seed::documents()) {
        if (doc.kind != devserver::seed::DocumentKind::Lecture || doc.pages < minPages)
            continue;
        // Only matching documents use up `skip`: with 1, the first match is passed over and the
        // second returned.
        if (skip-- > 0)
            continue;
        return {doc.path, doc.pages};
    }
    // Not fatal: the caller carries on with an empty path and 0 pages.
    ADD_FAILURE() << "no seeded document with " << minPages << " pages";
    return {};
}

CommonPdfViewer *pushViewerPage(Observable<QString> &url, PdfViewerConfig config)
{
    // The viewer gets the address of `url`, so the observable has to outlive it.
    config.pdfUrl = &url;
    QPointer<CommonPdfViewer> viewer;
    Navigator::instance().push(
        [&] {
            viewer = new CommonPdfViewer(config);
            return viewer.data();
        },
        RouteOptions{QStringLiteral("ViewerPage")});
    EXPECT_TRUE(waitUntil([&] { return viewer && viewer->isVisible(); }, "the viewer page on screen"));
    return viewer;
}

WaitResult waitDocumentShown(CommonPdfViewer *viewer, const QString &url, int timeoutMs, std::source_location where)
{
    QPointer<CommonPdfViewer> guard(viewer);
    return waitUntil(
        [&] { return guard && !guard->isLoading.get() && guard->currentUrl() == url && guard->isDocumentLoaded(); },
        "the document loaded and shown", timeoutMs, where);
}

WaitResult waitDocumentReady(CommonPdfViewer *viewer, const QString &url, int timeoutMs, std::source_location where)
{
    WaitResult shown = waitDocumentShown(viewer, url, timeoutMs, where);
    if (!shown)
        return shown;
    flushLayouts();
    QPointer<CommonPdfViewer> guard(viewer);
    // On screen, and every page in its place: the sizes of the pages after the first
    // are read after page 1 is drawn, and the pages below one that differs move then.
    WaitResult onScreen = waitUntil(
        [&] { return guard && guard->pdfView() && guard->pdfView()->isVisible() && guard->pdfView()->isLaidOut(); },
        "the page control on screen with its pages laid out", kWaitMs, where);
    if (!onScreen || !guard->savedPages().contains(url))
        return onScreen;
    // A document read before goes back to its saved page a moment after it loaded,
    // over any move made before. The control's pages start afresh with each document,
    // so its first jump is that one (even to the page already shown).
    return waitUntil([&] { return guard && guard->pdfView()->pageNavigator()->backAvailable(); },
                     "the jump back to the saved page", kWaitMs, where);
}
