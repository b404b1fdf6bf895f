#pragma once
// Shared set-up of the login tests: a path-answering stub service, a route host
// with the program's named routes (and a stand-in home frame), toast capture and
// an empty login record.
#include "../support/stub_http_server.h"
#include "../support/test_util.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QWidget>
#include <gtest/gtest.h>

void registerAppRoutes();

// Readable strings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

struct LoginFixture : ::testing::Test
{
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    StubHttpServer server;
    QWidget host;
    QStringList toasts;

    void SetUp() override
    {
        ConfigUtil::fullUrl = server.origin();
        // A path the test does not answer is not found, as on a real server.
        server.setFallback({404, "not found", "text/plain"});
        timing->http.expiredLoginMs = 30;
        host.resize(1600, 900);
        Navigator::instance().attach(&host);
        registerAppRoutes();
        Navigator::instance().registerNamed(QStringLiteral("HomePage"), [] {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("HomePage"));
            return home;
        });
        QObject::connect(&Toast::instance(), &Toast::shown, &host, [this](const QString &text) { toasts << text; });
        LoginData::clear();
    }

    void TearDown() override
    {
        Navigator::instance().reset();
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Let requests that removed screens left running end against this server:
        // abandoned work, nothing to await.
        pump(50);
        Toast::instance().closeAll();
    }

    // A captcha reply with the given identifier and picture (JSON texts).
    static QByteArray captchaData(const QString &id, const QString &picture)
    {
        return QStringLiteral(R"({"captchaId":"%1","picPath":"%2"})").arg(id, picture).toUtf8();
    }
    // Answers every captcha request with a new identifier "c1", "c2", ... and the
    // picture "pic-1", "pic-2", ...
    void serveNumberedCaptchas()
    {
        server.on("/base/captcha", [n = 0](const StubRequest &) mutable {
            ++n;
            return StubReply{200,
                             R"({"code":0,"data":)"
                                 + captchaData(QStringLiteral("c%1").arg(n), QStringLiteral("pic-%1").arg(n)) + "}"};
        });
    }
    static QByteArray envelope(const QByteArray &data) { return R"({"code":0,"data":)" + data + R"(,"msg":"ok"})"; }
    static LoginData stored() { return run(LoginData::read()); }
};
