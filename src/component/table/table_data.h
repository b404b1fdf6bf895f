#pragma once
// The lecture table's columns and its row source. A source is made from the rows of
// one load; making a new one for every load is what clears the highlighted row.
#include "common/json.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class LectureLogic;

struct ColumnData
{
    QString label;    // header caption
    QString key;      // the field of a row map
    double width = 0; // design width; 0: the column takes no room
};

class LectureDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Cell
    {
        QString key;
        std::optional<json> value; // absent when the row map has no such member
    };

    // Rows from `lectures`, one cell per column.
    LectureDataSource(LectureLogic *logic, const QList<ColumnData> &columns, const QList<json> &lectures,
                      QObject *parent = nullptr);

    static const QColor kSelectedBackground;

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
    QPointer<LectureLogic> m_logic;
    QList<ColumnData> m_columns;
    QList<QList<Cell>> m_rows;
    std::optional<int> m_selectedIndex;
};
