/*
 * Serves repeated pictures from Qt's pixmap cache; a failed load is not stored.
 */
#include "asset_pixmap.h"

#include <QPixmapCache>

QPixmap assetPixmap(const QString &path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}
