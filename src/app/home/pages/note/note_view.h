#pragma once
// The question-book list: the search bar and a white table of books, with the
// sub-books of unfolded books under them and the selected row highlighted.
#include <QList>
#include <QPointer>
#include <QWidget>

class BookRow;
class FirstRowFocus;
class NoteLogic;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SearchBoxWidget;
class SearchButtonWidget;

class NoteView : public QWidget
{
    Q_OBJECT
public:
    explicit NoteView(QWidget *parent = nullptr);

    QList<BookRow *> rows() const;
    BookRow *row(const QString &id) const; // the first row of that id
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void rebuildRows();
    void showSelection();

    QPointer<NoteLogic> m_logic;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_noMatch = nullptr;
    QList<QPointer<BookRow>> m_rows;
    FirstRowFocus *m_firstFocus = nullptr;
};
