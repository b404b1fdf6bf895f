#include "pdf_view_controller.h"

#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScreen>
#include <QScrollBar>

namespace {

// Keeps the point `anchor` pixels into the view at the same share of the scrolled
// length while the pages are laid out anew, so a zoom keeps what lies under the
// pointer (or the view's centre) in place, and a resize leaves the reader where
// they were.
class ScrollKeeper
{
public:
    ScrollKeeper(QScrollBar *bar, double anchor) : m_bar(bar), m_anchor(anchor)
    {
        const int length = bar->maximum() + bar->pageStep();
        m_share = length > 0 ? (bar->value() + anchor) / length : 0.0;
    }
    void restore() const { m_bar->setValue(qRound(m_share * (m_bar->maximum() + m_bar->pageStep()) - m_anchor)); }

private:
    QScrollBar *m_bar;
    double m_anchor;
    double m_share;
};

} // namespace

PdfPagesView *makePdfView(const QColor &background, QWidget *parent)
{
    auto *view = new PdfPagesView(parent);
    view->setObjectName(QStringLiteral("pdf_view"));
    view->setAccessibleName(QStringLiteral("PDF 文档"));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setBackground(background);
    // The program's bars in lighter handles that suit the dark backdrop, and a corner
    // in the backdrop's colour rather than the platform's white.
    view->setStyleSheet(
        kit::scrollBarStyleSheet(UiTheme::document().scrollHandle, UiTheme::document().scrollHandleHovered));
    return view;
}

PdfViewController::PdfViewController(QObject *parent) : QObject(parent) { }

void PdfViewController::attach(PdfPagesView *view)
{
    if (m_view) {
        m_lastPage = pageNumber();
        m_view->beforeResize = nullptr;
        disconnect(m_view->pageNavigator(), nullptr, this, nullptr);
    }
    m_view = view;
    if (!view)
        return;
    m_lastPage = 1;
    view->beforeResize = [this] { applyZoom(QPointF(0, 0)); };
    connect(view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
        m_lastPage = page + 1;
        describePage();
        emit pageChanged(page + 1);
    });
    applyZoom(QPointF(0, 0));
    describePage();
}

void PdfViewController::describePage()
{
    // What a screen reader says besides the control's name.
    if (m_view && pageCount() > 0)
        m_view->setAccessibleDescription(QStringLiteral("第 %1 页，共 %2 页").arg(pageNumber()).arg(pageCount()));
}

PdfPagesView *PdfViewController::view() const
{
    return m_view;
}

// Null until the document is ready, which is what the page and zoom methods rely on to leave an
// unloaded document alone.
QPdfDocument *PdfViewController::document() const
{
    if (!m_view || !m_view->document() || m_view->document()->status() != QPdfDocument::Status::Ready)
        return nullptr;
    return m_view->document();
}

void PdfViewController::setZoomLevel(double level, std::optional<QPointF> anchor)
{
    m_zoom = level;
    if (m_view && !anchor)
        anchor = QPointF(m_view->viewport()->width() / 2.0, m_view->viewport()->height() / 2.0);
    applyZoom(anchor.value_or(QPointF(0, 0)));
}

int PdfViewController::pageNumber() const
{
    if (!document())
        return m_lastPage;
    return m_view->pageNavigator()->currentPage() + 1;
}

int PdfViewController::pageCount() const
{
    QPdfDocument *doc = document();
    return doc ? doc->pageCount() : 0;
}

void PdfViewController::jumpToPage(int page)
{
    if (!document() || pageCount() == 0)
        return;
    // Out-of-range pages go to the nearest end: of 10 pages, 0 leads to index 0 and 15 to index 9.
    // The current factor is passed along so that a jump keeps the zoom.
    m_view->pageNavigator()->jump(qBound(1, page, pageCount()) - 1, QPointF(), m_view->zoomFactor());
}

void PdfViewController::applyZoom(QPointF anchor)
{
    if (!m_view)
        return;
    double factor = m_zoom;
    if (QPdfDocument *doc = document(); doc && doc->pageCount() > 0) {
        // The control counts one point as one pixel at 72 dpi; level 1.0 fills the width.
        const double dpiScale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
        const double pageWidth = doc->pagePointSize(0).width() * dpiScale;
        const QMargins margins = m_view->documentMargins();
        const int room = m_view->viewport()->width() - margins.left() - margins.right();
        if (pageWidth > 0 && room > 0)
            factor = m_zoom * room / pageWidth;
    }
    if (qFuzzyCompare(factor, m_view->zoomFactor()))
        return;
    m_relayouting = true;
    const ScrollKeeper vertical(m_view->verticalScrollBar(), anchor.y());
    const ScrollKeeper horizontal(m_view->horizontalScrollBar(), anchor.x());
    m_view->setZoomFactor(factor);
    vertical.restore();
    horizontal.restore();
    m_relayouting = false;
}

bool PdfViewController::isRelayouting() const
{
    // The second part covers the view's own layout during a resize, which runs after applyZoom()
    // has already cleared the flag.
    return m_relayouting || (m_view && m_view->isResizing());
}
