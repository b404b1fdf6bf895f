#pragma once
// One palette for every picture: clear-water blues, warm paper neutrals and a
// maple accent used sparingly.
#include <QColor>

namespace pal {
inline const QColor ink{0x23, 0x3A, 0x52};     // brand text
inline const QColor inkSoft{0x5A, 0x6F, 0x86}; // secondary text, outlines
inline const QColor waterDeep{0x2A, 0x5F, 0x93};
inline const QColor water{0x3D, 0x7C, 0xB8};
inline const QColor sky{0x8D, 0xBB, 0xE3};
inline const QColor mist{0xDC, 0xEB, 0xF7};
inline const QColor frost{0xF2, 0xF7, 0xFC};
inline const QColor paper{0xFF, 0xFD, 0xF9};
inline const QColor cream{0xFB, 0xF6, 0xEE};
inline const QColor sand{0xF1, 0xE4, 0xD1};
inline const QColor wood{0xD9, 0xB8, 0x8F};
inline const QColor woodDark{0xB8, 0x91, 0x66};
inline const QColor maple{0xE2, 0x77, 0x4B};
inline const QColor mapleDeep{0xC8, 0x5A, 0x32};
inline const QColor amber{0xF0, 0xB3, 0x5B};
inline const QColor coral{0xEC, 0x8A, 0x78};
inline const QColor rose{0xF3, 0xA3, 0xB5};
inline const QColor sage{0x7F, 0xBC, 0xA5};
inline const QColor lavender{0xB8, 0xA7, 0xDE};
inline const QColor lavenderDeep{0x8C, 0x77, 0xC4};
inline const QColor slate{0x3B, 0x4A, 0x5C};

// c with its alpha set to a (0..1); keeps named colours above readable.
inline QColor alpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}
} // namespace pal
