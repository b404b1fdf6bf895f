#include "embedded_picture.h"

// Generated at build time: premultiplied ARGB, one word a pixel, rows top to bottom.
#define TESSARY_EMBEDDED(name)                                                                                         \
    extern const int name##Width, name##Height;                                                                        \
    extern const unsigned int name##Pixels[];
TESSARY_EMBEDDED(kHome_exam_card)
TESSARY_EMBEDDED(kHome_lecture_card)
TESSARY_EMBEDDED(kHome_note_card)
TESSARY_EMBEDDED(kHome_psychology_card)
#undef TESSARY_EMBEDDED

namespace {

struct Embedded
{
    const char16_t *path;
    const int &width;
    const int &height;
    const unsigned int *pixels;
};

} // namespace

QImage embeddedPicture(QStringView assetPath)
{
    static const Embedded table[] = {
        {u":/assets/images/home_exam_pg.png", kHome_exam_cardWidth, kHome_exam_cardHeight, kHome_exam_cardPixels},
        {u":/assets/images/home_lecture_pg.png", kHome_lecture_cardWidth, kHome_lecture_cardHeight,
         kHome_lecture_cardPixels},
        {u":/assets/images/home_note_pg.png", kHome_note_cardWidth, kHome_note_cardHeight, kHome_note_cardPixels},
        {u":/assets/images/home_psychology_pg.png", kHome_psychology_cardWidth, kHome_psychology_cardHeight,
         kHome_psychology_cardPixels},
    };
    for (const Embedded &e : table)
        if (assetPath == QStringView(e.path))
            // Read-only memory: QImage copies it only if someone paints into the picture.
            return QImage(reinterpret_cast<const uchar *>(e.pixels), e.width, e.height, e.width * 4,
                          QImage::Format_ARGB32_Premultiplied);
    return {};
}
