#pragma once
// The platform's data table control as the documents screens use it: fixed row and
// header heights, no grid, no selection, sorting or editing of its own, centred
// cells, a line under each row, the hand cursor. Columns of width 0 are not shown at
// all: the view (and what assistive technology reads of it) has only the columns with
// room, in their order; the source keeps every column.
// From the keyboard it reads as a list of rows: the arrow keys move the current row
// (marked while the table has the focus), Enter, Return or Space tap it as a click
// does; focus arriving with no current row starts at the first.
#include "table_data.h"

#include <QTableView>

class QSortFilterProxyModel;

class DataTable : public QTableView
{
    Q_OBJECT
public:
    explicit DataTable(QWidget *parent = nullptr);

    // Shows `source` (the table takes it over) and sizes its columns from their widths.
    // model() is the view of the shown columns; rows are the source's rows.
    void setSource(LectureDataSource *source);
    LectureDataSource *source() const { return m_source; }
    // The sum of the visible columns' widths (the table's own width).
    int contentWidth() const;

    // Taps `row` as a click on it does (the source highlights it and calls its host).
    void tapRow(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void ensureCurrentRow();
    LectureDataSource *m_source = nullptr;
    QSortFilterProxyModel *m_shown = nullptr;
};
