#pragma once
// The per-user preference store (string and integer values) on QSettings.
#include <QString>
#include <memory>
#include <optional>

class QSettings;

class PreferenceStore
{
public:
    static PreferenceStore &instance();

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    bool contains(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void remove(const QString &key);

    // Backs the store with the given INI file instead of the user's store (tests,
    // benchmarks). Every value of the old store is forgotten.
    void useFile(const QString &path);
    QString fileName() const;

private:
    PreferenceStore();
    std::unique_ptr<QSettings> m_settings;
};
