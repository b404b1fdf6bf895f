/*
 * Shows a search bar and a table of books that follow the controller's observables. A tap on a row
 * or its unfold box only calls the controller; the change comes back through the bindings at the
 * end of the constructor. A change of the books, the answered flag or the unfolded ids makes all
 * rows again, while a change of selection only updates the highlight. Rebuilding therefore has to
 * carry the keyboard focus over from the old rows to the new ones.
 */
#include "note_view.h"

#include "app/home/pages/common/first_row_focus.h"
#include "book_row.h"
#include "common/app_providers.h"
#include "component/search/search_box_widget.h"
#include "component/search/search_button_widget.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

NoteView::NoteView(QWidget *parent) : QWidget(parent)
{
    m_logic = Registry::instance().put<NoteLogic>();
    NoteLogic *logic = m_logic;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Search: Enter only stores the keyword; "查询" clears the highlight and asks again.
    auto *bar = new QHBoxLayout;
    const int around = adapter().w(8);
    bar->setContentsMargins(around, around, around, around);
    bar->setSpacing(0);
    auto *box = new SearchBoxWidget(
        QStringLiteral("输入题本名称"),
        [guard = QPointer<NoteLogic>(logic)](const QString &text) {
            if (guard)
                guard->keyword = text;
        },
        &logic->keyword, adapter().getAdaptiveWidth(170), 34, this);
    box->setObjectName(QStringLiteral("keywords"));
    bar->addWidget(box, 0, Qt::AlignVCenter);
    bar->addSpacing(adapter().w(10));
    // The keyword is stored before search() runs, because the request copies it when it starts.
    auto *button = new SearchButtonWidget(
        [box, guard = QPointer<NoteLogic>(logic)] {
            box->storeKeyword(); // the text in the box, whether or not Enter was pressed
            if (guard)
                guard->search();
        },
        adapter().getAdaptiveWidth(55), adapter().getAdaptiveHeight(30), this);
    button->setObjectName(QStringLiteral("search"));
    bar->addWidget(button, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    column->addLayout(bar);

    // 2. Thin rule and gap.
    column->addWidget(kit::lineH(1, this));
    column->addSpacing(qRound(ThemeUtil::height()));

    // 3. The table.
    auto *table = new QWidget(this);
    table->setObjectName(QStringLiteral("book_table"));
    table->setAttribute(Qt::WA_StyledBackground);
    table->setStyleSheet(QStringLiteral("QWidget#book_table{background:%1;}").arg(cssColor(UiTheme::card())));
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(bookTableHeader(table));
    m_scroll = new QScrollArea(table);
    m_scroll->setFocusPolicy(Qt::NoFocus); // its contents take the focus, not the frame
    m_scroll->setObjectName(QStringLiteral("book_list"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:%1;border:none;}").arg(cssColor(UiTheme::card())));
    m_rowsHost = new QWidget;
    m_rowsHost->setObjectName(QStringLiteral("book_rows"));
    m_rowsHost->setAttribute(Qt::WA_StyledBackground);
    m_rowsHost->setStyleSheet(QStringLiteral("QWidget#book_rows{background:%1;}").arg(cssColor(UiTheme::card())));
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // A search without matches says so in the table.
    m_noMatch = kit::textLabel(QStringLiteral("没有找到匹配的题本"),
                               kit::centredText(adapter().text(14), UiTheme::study().bookText), m_rowsHost);
    m_noMatch->setObjectName(QStringLiteral("book_no_match"));
    m_noMatch->setContentsMargins(0, adapter().h(24), 0, adapter().h(24));
    m_noMatch->hide();
    // This label and the stretch stay the last two items of the layout: rebuildRows inserts from
    // index 0, which pushes them down. The stretch keeps a short list at the top.
    m_rowsLayout->addWidget(m_noMatch);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    tableColumn->addWidget(m_scroll, 1);
    column->addWidget(table, 1);

    // Made before the bindings below, because rebuildRows uses it at its end. The row is looked up
    // at each call, since a rebuild replaces them all.
    m_firstFocus = new FirstRowFocus(this, [this]() -> QWidget * {
        const QList<BookRow *> all = rows();
        return all.isEmpty() ? nullptr : all.first();
    });
    bindNow(logic->books, this, [this] { rebuildRows(); });
    onChange(logic->answered, this, [this] { rebuildRows(); });
    onChange(logic->expandedIds, this, [this] { rebuildRows(); });
    onChange(logic->selectedIds, this, [this] { showSelection(); });
}

QList<BookRow *> NoteView::rows() const
{
    // In table order, with sub-books after their book; rows already destroyed are left out.
    QList<BookRow *> out;
    for (const QPointer<BookRow> &row : m_rows)
        if (row)
            out << row;
    return out;
}

BookRow *NoteView::row(const QString &id) const
{
    for (BookRow *r : rows())
        if (r->id() == id)
            return r;
    return nullptr;
}

void NoteView::rebuildRows()
{
    if (!m_logic)
        return;
    // The rows are made again in the same host, so the scroll position stays, and
    // the focus returns to the row (or unfold box) of the same book.
    QString focusedId;
    bool focusOnUnfold = false;
    if (QWidget *focus = QApplication::focusWidget())
        for (BookRow *r : rows())
            if (r == focus || r->isAncestorOf(focus)) {
                focusedId = r->id();
                // A row without an unfold box returns null here, which can't equal the focused
                // widget, so the row itself is remembered.
                focusOnUnfold = focus == r->unfoldBox();
                break;
            }
    // The new rows come in before the old ones go, and the focus moves straight to
    // its new row: hiding a focused row would walk it along every row after it.
    const QList<QPointer<BookRow>> old = m_rows;
    // From here on rows() and row() see only the new rows, although the old ones are still in the
    // layout. Selection and focus below rely on that.
    m_rows.clear();
    int at = 0;
    auto add = [this, &at](BookRow *row) {
        // New rows go in front of the old ones in their own order: with A and B in place, the
        // layout becomes new A, new B, old A, old B, then the label and the stretch.
        m_rowsLayout->insertWidget(at++, row);
        row->show();
        m_rows << row;
    };
    for (const json &book : m_logic->books) {
        const QString id = NoteLogic::idOf(book);
        auto *row = new BookRow(book, BookRow::Kind::Book, m_rowsHost);
        row->setUnfolded(m_logic->expandedIds.contains(id));
        // The lambda holds its own copy of the book, so it stays valid when the list is replaced.
        connect(row, &BookRow::clicked, this, [this, book] {
            if (m_logic)
                m_logic->tapBook(book);
        });
        connect(row, &BookRow::unfoldTapped, this, [this, id] {
            if (m_logic)
                m_logic->toggleExpand(id);
        });
        add(row);
        // An unfolded id may belong to a book that now has no sub-books; the loop below then adds
        // nothing.
        if (!m_logic->expandedIds.contains(id))
            continue;
        // One level: a sub-book's own sub-books are never shown.
        for (const json &child : NoteLogic::childrenOf(book)) {
            auto *sub = new BookRow(child, BookRow::Kind::SubBook, m_rowsHost);
            connect(sub, &BookRow::clicked, this, [this, child] {
                if (m_logic)
                    m_logic->tapBook(child);
            });
            add(sub);
        }
    }
    // Until a list has come back, the table stays blank and doesn't claim that nothing matched.
    m_noMatch->setVisible(m_logic->answered() && m_logic->books.isEmpty());
    // New rows start unselected, so the highlight has to be put back.
    showSelection();
    if (!focusedId.isEmpty()) {
        BookRow *again = row(focusedId);
        // If the remembered row is gone, say a sub-book whose book was just folded, the focus goes
        // to the first row. If only its unfold box is gone, it goes to the row itself.
        QWidget *target = !again                  ? (m_rows.isEmpty() ? nullptr : m_rows.first().data())
            : focusOnUnfold && again->unfoldBox() ? static_cast<QWidget *>(again->unfoldBox())
                                                  : static_cast<QWidget *>(again);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
    for (const QPointer<BookRow> &row : old)
        if (row) {
            m_rowsLayout->removeWidget(row);
            row->hide();
            // Not deleted at once: a tap on an unfold box changes expandedIds and so leads here
            // while the old row is still sending its signal. It is hidden meanwhile, because
            // deletion waits for the event loop.
            row->deleteLater();
        }
    m_firstFocus->rowsChanged();
}

void NoteView::showSelection()
{
    if (!m_logic)
        return;
    // Goes by id, so rows that share an id are highlighted together.
    for (BookRow *row : rows())
        row->setSelected(m_logic->selectedIds.contains(row->id()));
}
