// The pages control letting go of a document without waiting for the page its
// renderer has in hand: a new document in its place, or the control itself retired.
#include "pdf_pages_view.h"

#include "pdf_page_sizes.h"

#include <QPdfPageRenderer>
#include <QTimer>
#include <algorithm>
#include <memory>

void PdfPagesView::showDocument(QPdfDocument *doc)
{
    QPdfDocument *old = m_document;
    if (doc == old)
        return;
    const bool owned = old && old->parent() == this;
    if (doc)
        doc->setParent(this);
    if (owned && !m_pending.isEmpty()) {
        retireRenderer(old); // the new document gets a renderer of its own
        old = nullptr;
    }
    setDocument(doc);
    if (owned && old)
        delete old; // nothing of it in hand
}

void PdfPagesView::retireRenderer(QPdfDocument *doc)
{
    QPdfPageRenderer *renderer = m_renderer;
    disconnect(renderer, nullptr, this, nullptr);
    renderer->setParent(nullptr);
    // A child of its renderer: it goes after the renderer's thread has stopped.
    disconnect(doc, nullptr, this, nullptr);
    doc->setParent(renderer);
    auto left = std::make_shared<int>(int(m_pending.size()));
    connect(renderer, &QPdfPageRenderer::pageRendered, renderer, [renderer, left] {
        if (--*left == 0)
            renderer->deleteLater();
    });
    QTimer::singleShot(kRetireLimitMs, renderer, [renderer] { renderer->deleteLater(); });
    m_retiredRenderers.removeAll(nullptr);
    m_retiredRenderers.append(renderer);
    m_pending.clear();
    m_asked.clear();
    m_document = nullptr;
    m_renderer = makeRenderer();
}

int PdfPagesView::retiringRenderers() const
{
    return int(std::count_if(m_retiredRenderers.cbegin(), m_retiredRenderers.cend(),
                             [](const QPointer<QPdfPageRenderer> &r) { return !r.isNull(); }));
}

void PdfPagesView::retire(QPdfDocument *doc)
{
    hide();
    setParent(nullptr);
    if (doc)
        doc->setParent(this); // goes with the control, after its renderer has stopped
    m_retiring = true;
    m_sizes->stop();
    if (m_pending.isEmpty()) {
        finishRetiring();
        return;
    }
    QTimer::singleShot(kRetireLimitMs, this, &PdfPagesView::finishRetiring);
}

void PdfPagesView::finishRetiring()
{
    if (!m_retiring)
        return;
    m_retiring = false;
    setDocument(nullptr);
    deleteLater();
}
