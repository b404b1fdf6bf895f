#pragma once
// One row of the question-book table: a book, or a sub-book under an unfolded book.
// The whole row is one tap area (clicked()); a top-level book with sub-books has an
// unfold box. From the keyboard: Up, Down, Home and End move between the rows,
// Right unfolds and Left folds a book with sub-books, Enter or Space tap the row.
#include "common/json.h"
#include "gui/tap_area.h"

class QLabel;
class QPushButton;

class BookRow : public TapArea
{
    Q_OBJECT
public:
    enum class Kind { Book, SubBook };

    // Column widths (scaled) shared with the header.
    static QList<int> columnWidths();

    BookRow(const json &book, Kind kind, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    Kind kind() const { return m_kind; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Unfold box: "-" while unfolded, "+" otherwise (absent for rows without sub-books).
    void setUnfolded(bool unfolded);
    QPushButton *unfoldBox() const { return m_unfold; }
    bool isUnfolded() const { return m_unfolded; }

signals:
    void unfoldTapped();

public:
    // Read as a list entry: selected while highlighted, unfolded with its sub-books.
    void describeState(QAccessible::State &state) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_id;
    Kind m_kind;
    bool m_selected = false;
    QPushButton *m_unfold = nullptr;
    bool m_unfolded = false;
};

// The header row: "题本名称", "专业", "题目数量".
QWidget *bookTableHeader(QWidget *parent = nullptr);
