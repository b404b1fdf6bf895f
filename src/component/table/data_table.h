#pragma once
// The platform's data table control as the documents screens use it: fixed row and
// header heights, no grid, no selection, sorting or editing of its own, centred
// cells, a line under each row, the hand cursor, and columns of width 0 taking no room.
#include "table_data.h"

#include <QTableView>

class DataTable : public QTableView
{
    Q_OBJECT
public:
    explicit DataTable(QWidget *parent = nullptr);

    // Shows `source` (the table takes it over) and sizes its columns from their widths.
    void setSource(LectureDataSource *source);
    LectureDataSource *source() const { return m_source; }
    // The sum of the visible columns' widths (the table's own width).
    int contentWidth() const;

private:
    LectureDataSource *m_source = nullptr;
};
