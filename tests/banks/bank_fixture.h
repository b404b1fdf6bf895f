#pragma once
// Shared set-up of the question bank tests: a stub service, a cached server key
// piece, encrypted question records and the toasts shown.
#include "../support/stub_http_server.h"
#include "../support/test_util.h"
#include "app/home/head/logic.h"
#include "common/config_util.h"
#include "common/encr_util.h"
#include "common/json.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "gui/toast.h"
#include "support/qstring_print.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QDateTime>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace bank_test {

inline const QString kK2 = QString::fromLatin1(QByteArray(32, '\x5c').toBase64());

// The service's encrypted form of a text, under K1 XOR kK2.
inline std::string encryptText(const QString &plain, char ivSeed = 3)
{
    const QByteArray key = EncryptionUtil::combineKey(QString::fromLatin1(deploy::kClientKey), kK2);
    QByteArray iv(16, 0);
    for (int i = 0; i < 16; ++i)
        iv[i] = char(ivSeed * 17 + i);
    return (iv + aes256::cbcEncrypt(key, iv, plain.toUtf8(), true)).toBase64().toStdString();
}

// A question as the service sends it: encrypted texts "题目{id}" and "答案{id}".
inline json question(qint64 id, json extra = json::object())
{
    json q = {{"id", id},
              {"title_encr", encryptText(QStringLiteral("题目%1").arg(id), char(id))},
              {"answer_encr", encryptText(QStringLiteral("答案%1").arg(id), char(id + 1))},
              {"cate", "professional"},
              {"avg_rating", 3.5},
              {"rating_count", 4}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q[it.key()] = it.value();
    return q;
}

inline QByteArray envelope(const json &data)
{
    return QByteArray::fromStdString(json({{"code", 0}, {"data", data}, {"msg", "ok"}}).dump());
}

// `count` question ids in a row, from `from`.
inline QList<qint64> ids(qint64 from, int count)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i)
        out << from + i;
    return out;
}

inline QByteArray listReply(const QList<qint64> &ids, json total)
{
    json list = json::array();
    for (qint64 id : ids)
        list.push_back(question(id));
    return envelope({{"total", total}, {"list", list}});
}

struct BankTest : ::testing::Test
{
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    StubHttpServer server;
    QStringList toasts;
    QObject toastContext;

    void SetUp() override
    {
        ConfigUtil::fullUrl = server.origin();
        SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
        run(SecretStore::instance().write(EncryptionUtil::kCachedK2Key, kK2));
        PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, QDateTime::currentMSecsSinceEpoch() + 3'600'000);
        Registry::instance().clear();
        // The screens' header bar brings the login controller, which asks for a
        // captcha at once: let that request take the default reply (no captcha, so
        // a toast) and end before the scripted ones are queued and toasts counted.
        bool captchaEnded = false;
        {
            QObject captchaContext;
            QObject::connect(&Toast::instance(), &Toast::shown, &captchaContext, [&] { captchaEnded = true; });
            Registry::instance().put<HeadLogic>();
            ASSERT_TRUE(waitUntil([&] { return captchaEnded; }, "the header's captcha request to end"));
        }
        QObject::connect(&Toast::instance(), &Toast::shown, &toastContext, [this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        Registry::instance().clear();
        pump(5); // let disposed controllers and their abandoned requests go: nothing to await
    }

    // Requests to one path (the query left off), in arrival order.
    QList<StubRequest> requestsTo(const QByteArray &path) const
    {
        QList<StubRequest> out;
        for (const StubRequest &r : server.requests())
            if (r.target.split('?').first() == path)
                out << r;
        return out;
    }
    static QString query(const StubRequest &r, const QString &name)
    {
        return QUrlQuery(QString::fromLatin1(r.target.mid(r.target.indexOf('?') + 1))).queryItemValue(name);
    }
};

} // namespace bank_test
