// Bodies that come too slowly or without end: a document or installer download that
// trickles ends as its time-out while a slow but real line completes, and a picture
// given by address is capped in size and time and fails as a broken picture.
#include "api/version_api.h"
#include "app/login/captcha_box.h"
#include "common/bounded_input.h"
#include "common/transfer_pace.h"
#include "component/dialogs/installer.h"
#include "component/dialogs/installer_download.h"
#include "component/pdf_viewer/pdf_download.h"
#include "component/pdf_viewer/pdf_failure.h"
#include "hardening_fixture.h"
#include "support/viewer_page.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Windows this short make a trickle fail within a second; the idle limit, far
// longer, is never what ends it.
constexpr int kPaceWindowMs = 250;
constexpr int kLongIdleMs = 20000;
// One byte every 50 ms: never silent, hopelessly slow.
constexpr qint64 kTrickleBytesPerSecond = 20;
// A slow line that must still complete.
constexpr qint64 kSlowLineBytesPerSecond = 32 * 1024;

struct SlowBodyTest : HardeningTest
{
    void SetUp() override
    {
        HardeningTest::SetUp();
        timing->viewer.downloadPaceWindowMs = kPaceWindowMs;
        timing->viewer.downloadIdleMs = kLongIdleMs;
    }

    QString documentPath() const { return QStringLiteral("/oss/") + lectureDocument(1, 0).path; }

    struct Outcome
    {
        qint64 bytes = 0;
        PdfFailureCause cause = PdfFailureCause::Unknown;
        QString error;
        qint64 ms = 0;
    };
    Outcome fetchDocument()
    {
        PdfDownload download;
        Outcome out;
        QElapsedTimer clock;
        clock.start();
        try {
            out.bytes = run(download.fetch(QUrl(server.origin() + documentPath()), [](const char *, qint64) {}));
        } catch (const std::exception &e) {
            out.cause = pdfFailureCause(e);
            out.error = errorText(e);
        }
        out.ms = clock.elapsed();
        return out;
    }
};

// A picture of random pixels from a fixed seed: a real PNG that no codec shrinks
// below its pixel count, so it is over the picture cap.
QByteArray largePicture()
{
    QRandomGenerator random(7);
    QImage image(1100, 1100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST_F(SlowBodyTest, ADocumentThatTricklesEndsAsItsTimeOutAndASlowLineCompletes)
{
    const Outcome warm = fetchDocument(); // the backend draws a document once
    ASSERT_GT(warm.bytes, 0) << warm.error.toStdString();

    server.injectFault(documentPath(), {.trickleBytesPerSecond = kTrickleBytesPerSecond, .times = 1});
    const Outcome trickle = fetchDocument();
    EXPECT_EQ(trickle.cause, PdfFailureCause::Timeout) << trickle.error.toStdString();
    EXPECT_TRUE(trickle.error.contains(QStringLiteral("速度低于")))
        << "the pace ended it, not the idle limit: " << trickle.error.toStdString();

    server.injectFault(documentPath(), {.trickleBytesPerSecond = kSlowLineBytesPerSecond, .times = 1});
    const Outcome slow = fetchDocument();
    EXPECT_EQ(slow.bytes, warm.bytes) << slow.error.toStdString();
    // It did come at that pace (the case proves nothing if the document came at once).
    EXPECT_GE(slow.ms, warm.bytes * 1000 / kSlowLineBytesPerSecond / 2);
}

TEST_F(SlowBodyTest, AnInstallerThatTricklesEndsAsItsTimeOut)
{
    loginDirectly();
    const json version = run(VersionApi::checkVersion());
    const QUrl address(qstr(version.at("app_url_win").get<std::string>()));
    server.injectFault(address.path(), {.trickleBytesPerSecond = kTrickleBytesPerSecond, .times = 1});
    QTemporaryDir folder;
    InstallerDownload download(kLongIdleMs, kMaxInstallerBytes);
    QString error;
    try {
        run(download.download(address, folder.filePath(QStringLiteral("setup.exe"))));
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    EXPECT_EQ(downloadFailureToast(error), QStringLiteral("下载失败：连接超时")) << error.toStdString();
}

TEST_F(SlowBodyTest, APictureByAddressIsCappedInSizeAndTimeAndFailsAsABrokenPicture)
{
    timing->http.pictureMs = 600;
    const QByteArray large = largePicture();
    ASSERT_GT(large.size(), kMaxPictureBytes);
    ASSERT_FALSE(QImage::fromData(large).isNull());
    const QString path = devserver::DevServer::captchaPicturePath();

    struct Case
    {
        const char *name;
        std::optional<devserver::Fault> fault;
        CaptchaBox::State state;
    };
    const Case cases[] = {
        {"the picture", std::nullopt, CaptchaBox::State::Image},
        {"an endless body", devserver::Fault{.endlessBody = true}, CaptchaBox::State::Error},
        {"a picture over the cap", devserver::Fault{.rawBody = large}, CaptchaBox::State::Error},
        {"a length over the cap", devserver::Fault{.claimedLength = qint64(1) << 30}, CaptchaBox::State::Error},
        {"a trickle", devserver::Fault{.trickleBytesPerSecond = kTrickleBytesPerSecond}, CaptchaBox::State::Error},
    };
    loginDirectly();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        if (c.fault)
            server.injectFault(path, *c.fault);
        CaptchaBox box;
        box.setSource(server.origin() + path);
        ASSERT_TRUE(waitUntil([&] { return box.state() != CaptchaBox::State::Loading; }, "the picture to end"));
        EXPECT_EQ(box.state(), c.state);
        ASSERT_EQ(server.requests(path).size(), 1);
        EXPECT_FALSE(server.requests(path).first().headers.contains(QStringLiteral("x-token")))
            << "a picture address is not the backend's: the token stays home";
        server.clearFaults();
    }

    // The same large picture as a data address is just as broken.
    CaptchaBox box;
    box.setSource(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(large.toBase64()));
    EXPECT_EQ(box.state(), CaptchaBox::State::Error);
}
