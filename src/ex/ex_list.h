#pragma once
#include "common/json.h"

#include <QList>
#include <QWidget>
#include <functional>

// Each element as a JSON object; throws AppError when one is not.
QList<json> toListMap(const json &list);

// One widget per element, built with the index of the first element equal to it.
template <typename T>
QList<QWidget *> toWidgetsWithIndex(const QList<T> &list, const std::function<QWidget *(const T &, int)> &builder)
{
    QList<QWidget *> widgets;
    for (const T &element : list)
        widgets << builder(element, int(list.indexOf(element)));
    return widgets;
}
