// The captcha picture as the login reply carries it ("data:image/png;base64,..."),
// any bytes as the image: the box shows an image or its error state, never both,
// never a picture larger than the decoder's allocation limit allows, and never
// reaches the network.
#include "fuzz_env.h"

#include "app/login/captcha_box.h"

#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    static CaptchaBox *box = new CaptchaBox;
    const QByteArray image = fuzzenv::bytes(data, size);
    box->setSource(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(image.toBase64()));
    const CaptchaBox::State state = box->state();
    FUZZ_CHECK(state != CaptchaBox::State::Loading, QStringLiteral("a data address started a download"));
    FUZZ_CHECK((state == CaptchaBox::State::Image) == !box->image().isNull(), QString::number(int(state)));
    const qint64 bytes = box->image().sizeInBytes();
    FUZZ_CHECK(bytes <= qint64(QImageReader::allocationLimit()) * 1024 * 1024, QString::number(bytes));
    box->setSource(QString());
    FUZZ_CHECK(box->state() == CaptchaBox::State::Error && box->image().isNull(), QString());
    return 0;
}
