/*
 * Checks and copies a JSON array of objects, all or nothing: one wrong element throws and no
 * partial list is returned. An empty array gives an empty list.
 */
#include "ex_list.h"

#include "toolkit/app_error.h"

QList<json> toListMap(const json &list)
{
    if (!list.is_array())
        throw AppError(QStringLiteral("expected a list, got %1").arg(QString::fromLatin1(list.type_name())));
    QList<json> maps;
    for (const json &element : list) {
        if (!element.is_object())
            throw AppError(
                QStringLiteral("list element is %1, not a map").arg(QString::fromLatin1(element.type_name())));
        maps << element;
    }
    return maps;
}
