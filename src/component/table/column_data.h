#pragma once
// One column of the data table: what the screen's controller lists and the table draws.
#include <QString>

struct ColumnData
{
    QString label;    // header caption
    QString key;      // the field of a row map
    double width = 0; // design width; 0: the column takes no room
};
