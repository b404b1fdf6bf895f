/*
 * Feeds the screen size lookup canned platform replies through a fake channel, and checks the size
 * it returns and the console line it writes. For each row of a table the test installs a new
 * channel, runs the lookup to its end and compares the outcome.
 */
#include "../support/test_util.h"
#include "gui/screen_size_channel.h"
#include "toolkit/app_error.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {
// Answers with a fixed reply, or fails like a channel without a handler.
class FakeChannel : public ScreenSizeChannel
{
public:
    explicit FakeChannel(QVariant reply, bool handler = true) : m_reply(std::move(reply)), m_handler(handler) { }
    QCoro::Task<QVariant> invokeMethod(QString method) override
    {
        // Thrown inside a coroutine, so the task holds the error and the caller meets it on
        // awaiting the result.
        if (!m_handler)
            throw AppError(QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
                               .arg(method, QString::fromLatin1(kScreenInfoChannel)));
        co_return m_reply;
    }

private:
    QVariant m_reply;
    bool m_handler;
};
} // namespace

TEST(ScreenSize, ChannelRepliesAndFallbacks)
{
    struct Case
    {
        const char *name;
        QVariant reply;
        bool handler;
        QSizeF expected;
        bool errorLine;
    };
    // A missing height falls back alone: width 2560.0 gives 2560x1080. A width of the wrong type
    // drops the whole reply: integer 2560 with 1440.0 gives 1920x1080 and an error line.
    const Case cases[] = {
        {"both doubles", QVariantMap{{"width", 1920.0}, {"height", 1080.0}}, true, {1920, 1080}, false},
        {"width alone", QVariantMap{{"width", 2560.0}}, true, {2560, 1080}, false},
        {"null reply", QVariant(), true, {1920, 1080}, false},
        {"integer width", QVariantMap{{"width", 2560}, {"height", 1440.0}}, true, {1920, 1080}, true},
        {"no handler", QVariant(), false, {1920, 1080}, true},
    };
    for (const Case &c : cases) {
        ScreenSizeChannel::install(std::make_unique<FakeChannel>(c.reply, c.handler));
        // Made anew for each row, so lines from an earlier row are not counted.
        ConsoleCapture console;
        const QSizeF size = run(getScreenSize());
        EXPECT_EQ(size, c.expected) << c.name;
        EXPECT_EQ(console.matching(QStringLiteral("获取屏幕尺寸出错，使用默认值: ")).size(), c.errorLine ? 1 : 0)
            << c.name;
        if (!c.errorLine) {
            EXPECT_TRUE(console.contains(QStringLiteral("通过平台通道获取的屏幕尺寸: %1.0x%2.0")
                                             .arg(c.expected.width())
                                             .arg(c.expected.height())))
                << c.name;
        }
    }
    EXPECT_STREQ(kScreenInfoChannel, "com.example.tessary/screen_info");
}
