#pragma once
// The lecture table's row source. A source is made from the rows of one load;
// making a new one for every load is what clears the highlighted row.
#include "column_data.h"
#include "common/json.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class LectureDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Cell
    {
        QString key;
        std::optional<json> value; // absent when the row map has no such member
    };

    // Called with a tapped row's "id" as text (the screen loads that lecture's chapters).
    using OnRowTapped = std::function<void(const QString &id)>;

    // Rows from `lectures`, one cell per column.
    LectureDataSource(OnRowTapped onRowTapped, const QList<ColumnData> &columns, const QList<json> &lectures,
                      QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A tap on any cell of a row: highlight it and load that lecture's chapters.
    void tapRow(int row);
    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    const QList<ColumnData> &columns() const { return m_columns; }
    const QList<Cell> &row(int index) const { return m_rows.at(index); }

    // What a cell shows: the value's text form; a missing or null value shows "null".
    static QString cellText(const std::optional<json> &value);

private:
    OnRowTapped m_onRowTapped;
    QList<ColumnData> m_columns;
    QList<QList<Cell>> m_rows;
    std::optional<int> m_selectedIndex;
};
