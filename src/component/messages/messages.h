#pragma once
// The translations table: locale key → (text key → translated text).
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

class Messages
{
public:
    using Table = QHash<QString, QString>;

    // Loads "zh_CN" from cn.json, then "en_US" from en.json.
    QCoro::Task<> init();
    // Reads one translation file from the program's assets and stores it under the
    // locale key, replacing an earlier map. A missing or malformed file leaves an
    // empty map and prints one line; it never fails.
    QCoro::Task<> load(QString localeKey, QString assetPath);

    const QHash<QString, Table> &keys() const { return m_keys; }
    Table table(const QString &localeKey) const { return m_keys.value(localeKey); }

private:
    QHash<QString, Table> m_keys;
};
