#pragma once
// Pictures whose pixels are compiled into the program (tools/embed_pixels, listed in
// src/CMakeLists.txt), found by the asset path they were made from. Drawing one needs
// no decoder and no buffer: the image shares the program's read-only memory.
#include <QImage>
#include <QStringView>

// The compiled-in picture made from `assetPath` (":/assets/images/..."), or a null
// image when that picture is not compiled in.
QImage embeddedPicture(QStringView assetPath);
