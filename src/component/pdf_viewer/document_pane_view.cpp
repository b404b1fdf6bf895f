// The document pane's control: made once, handed each document in turn, and the
// outline read once the reader leaves the pages alone.
#include "document_pane.h"

#include "document_session.h"
#include "find_bar.h"
#include "find_highlights.h"
#include "outline_entries.h"
#include "outline_view.h"
#include "page_field.h"
#include "pdf_pane_states.h"
#include "pdf_view_controller.h"
#include "theme/ui_theme.h"
#include "toolkit/timings.h"

#include <QApplication>
#include <QLayout>
#include <QPdfDocument>
#include <QScrollBar>

void DocumentPane::showDocument()
{
    QPdfDocument *doc = m_session->document();
    if (m_view && m_shown && m_view->document() == doc && doc)
        return;
    if (m_failureState && !doc && m_session->isUnreadable())
        return;
    dropView();
    if (!doc) {
        if (m_session->isUnreadable()) {
            const QString name =
                m_style.fullScreen ? QStringLiteral("full_screen_unreadable") : QStringLiteral("pdf_unreadable");
            const QString hint = m_style.fullScreen ? QStringLiteral("请退出全屏后重新选择该文件")
                                                    : QStringLiteral("请稍后重新选择该文件");
            m_failureState = makePdfFailureState(name, m_style.background, UiTheme::document().onBackdrop,
                                                 QStringLiteral("无法打开此文档"), hint, m_pages);
            if (m_view)
                m_view->hide();
            m_pages->layout()->addWidget(m_failureState);
        }
        m_panel->setVisible(false);
        m_pageField->setVisible(false);
        m_findBar->hide();
        return;
    }
    if (!m_view)
        makeView();
    showView(doc);
}

void DocumentPane::makeView()
{
    m_view = makePdfView(m_style.background, m_pages);
    m_pages->layout()->addWidget(m_view);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->verticalScrollBar()->installEventFilter(this); // the panel keeps clear of it
    // Read in the order seen: the pages, then the panel at their corner, then the counter.
    m_panel->placeAfterInTabOrder(m_view);
    QWidget::setTabOrder(m_panel->lastButton(), m_pageField);
    m_highlights = new FindHighlights(m_view, m_session->find());
}

void DocumentPane::showView(QPdfDocument *doc)
{
    ++m_serial;
    m_shown = true;
    if (m_view->isHidden())
        m_view->show();
    // The lecture pane opens a document where it was left, the pages laid out there
    // before any is asked for; full screen goes to its own page.
    const DocumentSession::Position start =
        m_style.fullScreen ? DocumentSession::Position{} : m_session->savedPosition();
    if (start.zoom > 0)
        m_session->setZoom(start.zoom);
    m_view->setDocument(doc, start.page - 1);
    m_controller->setZoomLevel(m_zoomApplied ? m_zoom->get() : 1.0, QPointF(0, 0));
    m_controller->attach(m_view);
    m_view->askForShownPagesNow(); // the first page is not kept waiting for the event loop
    // The outline is read once page 1 is drawn and the reader leaves the pages alone,
    // never while a search runs: the outline reader walks every page to find the
    // entries' pages (half a second for a lecture of 3000 pages), a search does too.
    m_outline->setEntries(nullptr);
    m_panel->setOutlineAvailable(false);
    setOutlineShown(false);
    m_outlineWanted = false;
    m_outlineIdle->stop();
    disconnect(m_firstDrawn);
    m_firstDrawn = connect(
        m_view, &PdfPagesView::pageDrawn, this, [this] { outlineWanted(); }, Qt::SingleShotConnection);
    m_panel->setVisible(true);
    m_pageField->setVisible(true);
    placeChildren();
    m_panel->raise();
    m_pageField->raise();
    m_findBar->raise();
    updateCounter();
    if (std::exchange(m_focusWanted, false) || hasFocus())
        m_view->setFocus(Qt::OtherFocusReason);
    emit viewShown();
}

void DocumentPane::outlineWanted()
{
    m_outlineWanted = true;
    m_outlineIdle->start(timings().viewer.outlineReadMs);
}

void DocumentPane::readOutlineWhenIdle()
{
    // A search goes first; the read waits until it ends (DocumentFind::finished).
    if (!m_outlineWanted || !m_shown || m_outlineReading || m_session->find()->isRunning())
        return;
    m_outlineWanted = false;
    readOutline();
}

QCoro::Task<> DocumentPane::readOutline()
{
    // Read from the copy on disk by the outline reader; a document shown meanwhile
    // drops the answer.
    QPointer<DocumentPane> self(this);
    const quint64 serial = m_serial;
    m_outlineReading = true;
    std::shared_ptr<QStandardItemModel> entries = co_await readOutlineEntries(m_session->pdfPath());
    if (!self)
        co_return;
    m_outlineReading = false;
    if (serial != m_serial || !m_shown)
        co_return;
    m_outline->setEntries(std::move(entries));
    m_panel->setOutlineAvailable(m_outline->hasEntries());
    if (!m_outline->hasEntries())
        setOutlineShown(false);
    else if (m_outlineShown)
        m_outline->markPage(m_controller->pageNumber());
}

void DocumentPane::removeFailureState()
{
    if (!m_failureState)
        return;
    m_failureState->hide();
    m_failureState->deleteLater();
    m_failureState = nullptr;
}

void DocumentPane::dropView()
{
    removeFailureState();
    if (!m_view)
        return;
    if (m_shown) {
        m_shown = false;
        m_outlineIdle->stop();
        // The keys stay in the pane (not on the next control in line, such as the
        // panel's button) and go to the next document's pages.
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == m_view || m_view->isAncestorOf(focus))) {
            m_focusWanted = true;
            setFocus(Qt::OtherFocusReason);
        }
        m_controller->attach(nullptr);
    }
    // The document the session lets go goes with the control's renderer when a page
    // of it is in hand: that page is not waited for here.
    QPdfDocument *doc = m_view->document();
    if (doc && doc == m_session->document() && m_session->isClosingDocument()) {
        m_session->takeDocument()->setParent(m_view);
        m_view->showDocument(nullptr);
    }
    updateCounter();
}

void DocumentPane::closeNow()
{
    m_controller->attach(nullptr);
    m_shown = false;
    m_outlineIdle->stop();
    if (m_view) {
        m_view->verticalScrollBar()->removeEventFilter(this);
        m_view->viewport()->removeEventFilter(this);
        m_view->removeEventFilter(this);
        // Waits for a page being drawn, so the document may go after it.
        m_view->setDocument(nullptr);
    }
    delete m_view.data();
    updateCounter();
}
