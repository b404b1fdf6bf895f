#pragma once
// The student's login record: a JSON text under "student_data" in the preference
// store, with the token itself in the protected secret store.
#include "json.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

struct LoginData
{
    QString token;
    QString user;
    qint64 id = 0;
    qint64 classId = 0;
    QString themeName;
    QString examCode;
    std::optional<QString> workContent;
    std::optional<QDateTime> expiryDate;

    static inline const QString kPreferenceKey = QStringLiteral("student_data");
    static inline const QString kSecretKey = QStringLiteral("student_token");
    static inline const QString kDatePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    // The stored record if valid, else the empty record. Never fails.
    static QCoro::Task<LoginData> read();
    // The same without consulting the secret store (the token stays as the text has
    // it): for start-up, which only needs the theme name.
    static LoginData readStored();
    // Writes the record: the token to the secret store, the JSON text (token "") to
    // the preference store. The in-memory views change at once.
    QCoro::Task<> save() const;
    // read → change → expiry renewed → save. A throwing change writes nothing.
    static QCoro::Task<> easySave(std::function<void(LoginData &)> change);
    static void clear();

    void setExpiryToTomorrow();
    bool isValid() const;
    QString toJson() const;
    static LoginData fromJson(const json &map);

    bool operator==(const LoginData &) const = default;
};
