#pragma once
// The backend's state: who is logged in, captchas, each student's ratings,
// questionnaire passes and work content, the key pieces and the published version.
#include "dev_server.h"
#include "seed_data.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

namespace devserver {

inline constexpr qint64 kDefaultTokenLifetimeMs = 24LL * 60 * 60 * 1000;
inline constexpr qint64 kCaptchaLifetimeMs = 5LL * 60 * 1000;
inline constexpr int kPassesForGood = 2;

struct StudentState
{
    std::optional<QString> workContent;
    QMap<int, int> ratings; // subject id → stars
    int completedPasses = 0;
    QSet<int> answeredThisPass; // psychology question ids answered in the open pass
};

class Backend
{
public:
    Backend();

    // Addresses, known once the servers listen.
    QString origin;
    quint16 wsPort = 0;

    // Captchas: single use, short-lived.
    enum class CaptchaCheck { Ok, Unknown, Wrong };
    QString issueCaptcha(const QString &code); // returns its id
    CaptchaCheck takeCaptcha(const QString &id, const QString &answer);
    QString captchaCode(const QString &id) const;

    // Sessions.
    qint64 tokenLifetimeMs = kDefaultTokenLifetimeMs;
    QString createSession(int student);
    enum class TokenCheck { Ok, Missing, Unknown, Expired };
    TokenCheck checkToken(const QString &token, int *student) const;
    void expireSessions();

    static json userJson(int student);
    QList<StudentState> students;

    // Key pieces: K1 is the client's, K2 the one this backend hands out.
    QString k1;
    QString k2;
    QByteArray textKey() const;

    // Published client version and the installer address ("" = served here).
    QString publishedVersion;
    QString installerUrl;
    QString installerPath() const; // path on this server, percent-encoded
    QString installerFileName() const;

    int aiDelayMs = 0;

    // Average over the seeded ratings of other students and those given here.
    QPair<double, int> ratingOf(const seed::Subject &subject) const;

private:
    struct Captcha
    {
        QString code;
        qint64 expiresAtMs = 0;
    };
    QHash<QString, Captcha> m_captchas;
    struct Session
    {
        int student = -1;
        qint64 expiresAtMs = 0;
    };
    QHash<QString, Session> m_sessions;
};

qint64 nowMs();
QString randomHex(int bytes);

} // namespace devserver
