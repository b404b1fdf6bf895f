/*
 * Builds one row of a book table from JSON, and the table's header, both on the same column
 * widths. A row decides nothing about its state: it reports a tap on the unfold box or an arrow
 * key with unfoldTapped, and its owner answers through setUnfolded and setSelected. Those two
 * values then feed the painting, the button's text and what a screen reader is told.
 */
#include "book_row.h"

#include "app/home/pages/note/logic.h"
#include "common/app_providers.h"
#include "gui/row_keys.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// A cell of fixed width whose text is cut with an ellipsis.
QLabel *cell(const QString &text, int width, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedWidth(width);
    QFont font = label->font();
    font.setPixelSize(adapter().text(14));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(cssColor(UiTheme::study().bookText)));
    // Cut once, here: the label's width is fixed, so a later resize can't change what fits. The
    // measuring font is the one set on the label above.
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    if (label->text() != text)
        label->setToolTip(text);
    return label;
}

QString textOf(const json &book, const char *key, const QString &whenNull)
{
    // A missing member counts as null, so a book without "questions_number" shows 0 and one
    // without "major_name" an empty cell.
    const json *value = jsonMember(book, key);
    if (!value || value->is_null())
        return whenNull;
    return jsonDisplay(*value);
}

} // namespace

QList<int> BookRow::columnWidths()
{
    // In the order name, major, number of questions; the row and the header pick them by index, so
    // a new column needs a change in all three places.
    return {adapter().w(260), adapter().w(130), adapter().w(90)};
}

BookRow::BookRow(const json &book, Kind kind, QWidget *parent)
    : TapArea(parent), m_id(NoteLogic::idOf(book)), m_kind(kind)
{
    setObjectName(QStringLiteral("book_row_%1").arg(m_id));
    const QList<int> widths = columnWidths();
    const int across = adapter().w(16);
    const int down = adapter().h(8);

    auto *row = new QHBoxLayout(this);
    // The bottom pixel is kept free of cells, which would otherwise cover the line drawn there by
    // paintEvent.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);

    // First cell: the unfold box or the sub-book indent, then the name.
    auto *first = new QWidget(this);
    first->setFixedWidth(widths.at(0));
    // Every row as high as one with an unfold box, so the table reads evenly.
    first->setMinimumHeight(adapter().w(24) + 2 * down);
    auto *firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(across, down, across, down);
    firstRow->setSpacing(0);
    // Counts the width already taken in the first cell, so the name gets the rest. Unscaled, a
    // book with an unfold box uses 32 + 24 + 8 = 64 of 260 and leaves 196 for the name; a book
    // without one leaves 228.
    int used = 2 * across;
    // Only a top-level book with sub-books gets the box. For other rows m_unfold stays null, which
    // the methods below test for.
    if (kind == Kind::Book && !NoteLogic::childrenOf(book).isEmpty()) {
        m_unfold = new QPushButton(QStringLiteral("+"), first);
        m_unfold->setObjectName(QStringLiteral("unfold_%1").arg(m_id));
        m_unfold->setFixedSize(adapter().w(24), adapter().w(24));
        kit::styleButton(m_unfold,
                         {.ground = UiTheme::study().unfold,
                          .text = UiTheme::study().bookText,
                          .hovered = UiTheme::study().unfoldHovered,
                          .radius = adapter().w(4),
                          .padding = QMargins(),
                          .fontPixels = adapter().f(16),
                          .fontWeight = 700});
        connect(m_unfold, &QPushButton::clicked, this, &BookRow::unfoldTapped);
        firstRow->addWidget(m_unfold);
        firstRow->addSpacing(adapter().w(8));
        used += adapter().w(24) + adapter().w(8);
    } else if (kind == Kind::SubBook) {
        // As wide as the unfold box and its gap (24 + 8), so a sub-book's name starts below the
        // name of its book.
        firstRow->addSpacing(adapter().w(32));
        used += adapter().w(32);
    }
    firstRow->addWidget(cell(textOf(book, "name", QString()), qMax(0, widths.at(0) - used), first));
    firstRow->addStretch(1);
    row->addWidget(first);

    auto addCell = [&](const QString &text, int width) {
        auto *box = new QWidget(this);
        box->setFixedWidth(width);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(across, down, across, down);
        layout->addWidget(cell(text, qMax(0, width - 2 * across), box));
        row->addWidget(box);
    };
    const QString major = textOf(book, "major_name", QString());
    const QString count = textOf(book, "questions_number", QStringLiteral("0"));
    addCell(major, widths.at(1));
    addCell(count, widths.at(2));
    row->addStretch(1);

    // A screen reader reads the row as one entry: the name, then the other columns.
    setAccessibleRole(QAccessible::ListItem);
    // Takes the full text from the book, since the label may hold a shortened one.
    setAccessibleName(textOf(book, "name", QString()));
    setAccessibleDescription(QStringLiteral("专业：%1，题目数量：%2").arg(major, count));
    if (m_unfold)
        m_unfold->setAccessibleName(QStringLiteral("展开子题本"));
}

void BookRow::setSelected(bool selected)
{
    // The owner sets this on all rows at each change of selection; rows that keep their state
    // neither notify nor repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is true for a deselection too. The value
    // itself comes from describeState, hence m_selected is set first.
    changed.selected = true;
    notifyStateChanged(changed);
    update();
}

void BookRow::describeState(QAccessible::State &state) const
{
    state.selectable = true;
    state.selected = m_selected;
    if (m_unfold) {
        state.expandable = true;
        state.expanded = m_unfolded;
        state.collapsed = !m_unfolded;
    }
}

void BookRow::setUnfolded(bool unfolded)
{
    // Sends no signal, so the owner can call it in answer to unfoldTapped without starting a loop.
    m_unfolded = unfolded;
    if (m_unfold) {
        m_unfold->setText(unfolded ? QStringLiteral("-") : QStringLiteral("+"));
        m_unfold->setAccessibleName(unfolded ? QStringLiteral("收起子题本") : QStringLiteral("展开子题本"));
    }
}

void BookRow::keyPressEvent(QKeyEvent *event)
{
    if (row_keys::moveFocus(this, event))
        return event->accept();
    // Arrow keys on the numeric keypad carry KeypadModifier, which is ignored here. With Ctrl,
    // Shift or Alt held the key goes on to TapArea.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && m_unfold && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        // As the unfold box does, only when the key asks for the other state.
        if ((event->key() == Qt::Key_Right) != m_unfolded)
            emit unfoldTapped();
        return event->accept();
    }
    TapArea::keyPressEvent(event);
}

void BookRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const StudyColors &colours = UiTheme::study();
    // The ground goes first, the hover colour over it and the line last, so that neither fill
    // hides the line.
    p.fillRect(rect(), m_selected ? colours.bookSelected : UiTheme::card());
    if (isHovered())
        p.fillRect(rect(), colours.bookHovered);
    p.setPen(colours.bookLine);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

QWidget *bookTableHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("book_table_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget alone, so the title labels inside don't get the border as
    // well.
    header->setStyleSheet(QStringLiteral("QWidget#book_table_header{background:%1;border-bottom:1px solid %2;}")
                              .arg(cssColor(UiTheme::study().bookHeader), cssColor(UiTheme::study().bookHeaderLine)));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    const QList<int> widths = BookRow::columnWidths();
    const QStringList titles{QStringLiteral("题本名称"), QStringLiteral("专业"), QStringLiteral("题目数量")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *label = new QLabel(titles.at(i), header);
        label->setFixedWidth(widths.at(i));
        // The same side padding as the cells of a row, so the titles line up with the texts below
        // them.
        label->setContentsMargins(adapter().w(16), adapter().h(12), adapter().w(16), adapter().h(12));
        label->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:%2px;font-weight:600;background:transparent;}")
                                 .arg(cssColor(UiTheme::study().bookText))
                                 .arg(adapter().text(14)));
        row->addWidget(label);
    }
    row->addStretch(1);
    return header;
}
