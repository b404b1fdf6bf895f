/*
 * Keeps strings and integers in a QSettings object owned by one shared store. Values go to the
 * user's native settings until useFile() swaps that object for one on an INI file. The getters
 * look at the type that comes back, since a value read from a file may not have the type it was
 * set with.
 */
#include "preference_store.h"

#include <QSettings>

PreferenceStore &PreferenceStore::instance()
{
    static PreferenceStore store;
    return store;
}

PreferenceStore::PreferenceStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessary"),
                                             QStringLiteral("tessary-student")))
{
}

void PreferenceStore::useFile(const QString &path)
{
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString PreferenceStore::fileName() const
{
    return m_settings->fileName();
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    // A file line such as name=a,b is read as the list "a", "b"; joining gives "a,b" again.
    if (v.typeId() == QMetaType::QStringList) // a text with commas, as INI files may read it back
        return v.toStringList().join(QLatin1Char(','));
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // INI files give numbers back as text, so the value is converted, not type-checked: "42" gives
    // 42, while "abc" leaves `ok` false and yields nullopt rather than 0.
    const qint64 value = v.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool PreferenceStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::remove(const QString &key)
{
    m_settings->remove(key);
}
