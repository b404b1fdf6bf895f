#pragma once
#include <QPixmap>
#include <QString>

// A picture from the program's assets, cached; null when the asset is absent.
QPixmap assetPixmap(const QString &path);
