#pragma once
// The handle on a PDF control (PdfPagesView) that the viewer and the
// full-screen page work through: zoom level, page number, page count, jump.
// Pages are 1-based here; the control's navigator counts from 0. Zoom level 1.0 is
// the page fitted to the view's width; 2.0 twice that.
#include "document_session.h"
#include "pdf_pages_view.h"

#include <QObject>
#include <QPdfDocument>
#include <QPointer>
#include <optional>

class PdfViewController : public QObject
{
    Q_OBJECT
public:
    explicit PdfViewController(QObject *parent = nullptr);

    // The control now shown (nullptr when it went away). The level set before is
    // applied to it.
    void attach(PdfPagesView *view);
    PdfPagesView *view() const;

    double zoomLevel() const { return m_zoom; }
    // Zooms about `anchor` (a point of the view's viewport; its centre when absent).
    void setZoomLevel(double level, std::optional<QPointF> anchor = std::nullopt);
    // The page the reader is on; the last known one while no control is attached.
    int pageNumber() const;
    int pageCount() const;
    void jumpToPage(int page);

    // True while the control's pages are laid out again (zoom or size change):
    // page changes then come from the layout, not from the reader.
    bool isRelayouting() const;

signals:
    void pageChanged(int page);

private:
    void applyZoom(QPointF anchor);
    void describePage();
    QPdfDocument *document() const;

    QPointer<PdfPagesView> m_view;
    double m_zoom = 1.0;
    int m_lastPage = 1;
    bool m_relayouting = false;
};

// A fresh control for one document: multi-page, custom zoom, `background` behind
// the pages. The document is loaded synchronously; the caller checks its status.
PdfPagesView *makePdfView(const QColor &background, QWidget *parent);

inline QString pdfErrorText(QPdfDocument::Error error, const QString &path = {})
{
    return pdfErrorText(int(error), path);
}
