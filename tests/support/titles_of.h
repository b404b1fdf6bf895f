#pragma once
// The titles of a list of records (bank questions, interview questions), in order.
#include <QStringList>

template <typename Records>
QStringList titlesOf(const Records &records)
{
    QStringList out;
    for (const auto &r : records)
        out << r.title;
    return out;
}
