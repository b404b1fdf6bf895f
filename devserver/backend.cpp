/*
 * Keeps the server's captchas, sessions and per-student state in memory and answers questions
 * about them. A captcha is issued under a random id and used up by the first attempt to answer it,
 * while a session token can be checked repeatedly until it expires. A session stores a student's
 * index, which is also the position in the seed list from which the user's JSON is built. Ratings
 * combine the seed's fixed totals with the stars held in each student's state.
 */
#include "backend.h"

#include "deploy_settings.h"
#include "dev_server.h"
#include "dev_server_settings.h"
#include "text_cipher.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <cmath>

namespace devserver {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Each byte becomes two hex digits, so 10 bytes give a 20-character id.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, '\0');
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

Backend::Backend()
    : k1(QString::fromLatin1(deploy::kClientKey))
    , k2(QString::fromLatin1(settings::kServerKey))
    , publishedVersion(QString::fromLatin1(deploy::kClientVersion))
{
    // Appending in seed order keeps an index into `students` valid for `seed::students()` too.
    for (const seed::Student &s : seed::students()) {
        StudentState state;
        state.workContent = s.workContent;
        for (const auto &[id, stars] : seed::seededRatings(s.email))
            state.ratings.insert(id, stars);
        students.append(state);
    }
}

QString Backend::issueCaptcha(const QString &code)
{
    // Forget captchas that nobody used.
    const qint64 now = nowMs();
    // `erase` returns the following entry, so the loop advances only when it keeps one.
    for (auto it = m_captchas.begin(); it != m_captchas.end();)
        it = it->expiresAtMs < now ? m_captchas.erase(it) : std::next(it);
    const QString id = randomHex(10);
    m_captchas.insert(id, {code, now + kCaptchaLifetimeMs});
    return id;
}

Backend::CaptchaCheck Backend::takeCaptcha(const QString &id, const QString &answer)
{
    const auto it = m_captchas.find(id);
    if (it == m_captchas.end())
        return CaptchaCheck::Unknown;
    // Copied first, because erasing the entry invalidates the iterator.
    const Captcha captcha = *it;
    m_captchas.erase(it); // one attempt per captcha, right or wrong
    if (captcha.expiresAtMs < nowMs())
        return CaptchaCheck::Unknown;
    return captcha.code.compare(answer.trimmed(), Qt::CaseInsensitive) == 0 ? CaptchaCheck::Ok : CaptchaCheck::Wrong;
}

// Reads the code without using up the captcha; an unknown id gives an empty string.
QString Backend::captchaCode(const QString &id) const
{
    return m_captchas.value(id).code;
}

QString Backend::createSession(int student)
{
    const QString token = randomHex(24);
    m_sessions.insert(token, {student, nowMs() + tokenLifetimeMs});
    return token;
}

Backend::TokenCheck Backend::checkToken(const QString &token, int *student) const
{
    if (token.isEmpty())
        return TokenCheck::Missing;
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.cend())
        return TokenCheck::Unknown;
    // Unlike a captcha, a session has already expired in the very millisecond of its expiry time.
    if (it->expiresAtMs <= nowMs())
        return TokenCheck::Expired;
    // Written only on success, so the caller's value is untouched otherwise; null skips it.
    if (student)
        *student = it->student;
    return TokenCheck::Ok;
}

// Entries stay in place, so `checkToken` reports Expired rather than Unknown.
void Backend::expireSessions()
{
    for (Session &session : m_sessions)
        session.expiresAtMs = 0;
}

json Backend::userJson(int student)
{
    const seed::Student &s = seed::students().at(student);
    json user = {{"id", s.email.toLongLong()},
                 {"userName", s.userName.toStdString()},
                 {"phone", s.phone.toStdString()},
                 {"email", s.email.toStdString()}};
    // Without a class the key is absent, not null.
    if (s.classId)
        user["classId"] = *s.classId;
    return user;
}

QByteArray Backend::textKey() const
{
    return combineKeyPieces(k1, k2);
}

QString Backend::installerFileName() const
{
    return QStringLiteral("澄枫教育学生端 %1 安装程序.exe").arg(publishedVersion);
}

QString Backend::installerPath() const
{
    return QStringLiteral("/download/") + QString::fromLatin1(QUrl::toPercentEncoding(installerFileName()));
}

QPair<double, int> Backend::ratingOf(const seed::Subject &subject) const
{
    int count = subject.otherRatings;
    int sum = subject.otherRatingSum;
    for (const StudentState &state : students) {
        const auto it = state.ratings.constFind(subject.id);
        if (it != state.ratings.cend()) {
            ++count;
            sum += *it;
        }
    }
    if (count == 0)
        return {0.0, 0};
    // Rounds to one decimal: 2 other ratings summing to 8 plus one student's 5 give 130 / 3 =
    // 43.3, rounded to 43, hence 4.3.
    return {std::round(10.0 * sum / count) / 10.0, count};
}

} // namespace devserver
