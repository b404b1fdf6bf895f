/*
 * Copies each lecture's values into a fixed grid of cells, one per listed column, and serves them
 * to views as text, colour and alignment. The rows do not change after construction; the
 * highlighted row is the only state that does. A tap records that row, reports its id to the host
 * and then announces the new backgrounds.
 */
#include "table_data.h"

#include "theme/ui_theme.h"

#include <QColor>

LectureDataSource::LectureDataSource(OnRowTapped onRowTapped, const QList<ColumnData> &columns,
                                     const QList<json> &lectures, QObject *parent)
    : QAbstractTableModel(parent), m_onRowTapped(std::move(onRowTapped)), m_columns(columns)
{
    for (const json &lecture : lectures) {
        QList<Cell> cells;
        for (const ColumnData &column : m_columns) {
            // A member that is absent gives an empty optional, while a JSON null is stored as a
            // value; cellText() and tapRow() treat both alike.
            const json *value = jsonMember(lecture, sstr(column.key).c_str());
            cells << Cell{column.key, value ? std::optional<json>(*value) : std::nullopt};
        }
        m_rows << cells;
    }
}

QString LectureDataSource::cellText(const std::optional<json> &value)
{
    // A missing value is a dash: "null" reads as a word of the data.
    if (!value || value->is_null())
        return QStringLiteral("—");
    return jsonDisplay(*value);
}

int LectureDataSource::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so any valid parent counts zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LectureDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LectureDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip gives the full text even where the cell's drawing shortens it.
    case Qt::ToolTipRole:
        return cellText(m_rows.at(index.row()).at(index.column()).value);
    case Qt::BackgroundRole:
        // With no row tapped yet the optional is empty and equals no row number, so every row gets
        // the card colour.
        return m_selectedIndex == index.row() ? UiTheme::controls().tableSelected : UiTheme::card();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant LectureDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).label;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void LectureDataSource::tapRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_selectedIndex = row;
    // The id is read from the row's cells, so "id" must be among the columns, if only with width
    // 0. Otherwise, or when its value is null, the host receives the text "null".
    QString id = QStringLiteral("null");
    for (const Cell &cell : m_rows.at(row))
        if (cell.key == QLatin1String("id") && cell.value && !cell.value->is_null())
            id = jsonDisplay(*cell.value);
    if (m_onRowTapped)
        m_onRowTapped(id);
    // Redraw every row: the old highlight goes, the new one shows.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1), {Qt::BackgroundRole});
}
