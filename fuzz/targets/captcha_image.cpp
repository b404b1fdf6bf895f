// The captcha picture as the login reply carries it ("data:image/png;base64,..."),
// any bytes as the image: the box shows an image or its error state, never both,
// never a picture larger than the decoder's allocation limit allows, and never
// reaches the network. An input whose first byte ends in six set bits is padded past the picture
// cap (a decoder ignores what follows a picture), and must then be broken.
#include "fuzz_env.h"

#include "app/login/captcha_box.h"
#include "common/bounded_input.h"

#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    static CaptchaBox *box = new CaptchaBox;
    QByteArray image = fuzzenv::bytes(data, size);
    const bool padded = !image.isEmpty() && (image.at(0) & 0x3f) == 0x3f; // one in 64: each costs megabytes
    if (padded)
        image.append(QByteArray(kMaxPictureBytes + 1 - qMin<qsizetype>(image.size(), kMaxPictureBytes), '\0'));
    box->setSource(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(image.toBase64()));
    const CaptchaBox::State state = box->state();
    FUZZ_CHECK(!padded || state == CaptchaBox::State::Error, QStringLiteral("a picture over the cap was shown"));
    FUZZ_CHECK(state != CaptchaBox::State::Loading, QStringLiteral("a data address started a download"));
    FUZZ_CHECK((state == CaptchaBox::State::Image) == !box->image().isNull(), QString::number(int(state)));
    const qint64 bytes = box->image().sizeInBytes();
    FUZZ_CHECK(bytes <= qint64(QImageReader::allocationLimit()) * 1024 * 1024, QString::number(bytes));
    box->setSource(QString());
    FUZZ_CHECK(box->state() == CaptchaBox::State::Error && box->image().isNull(), QString());
    return 0;
}
