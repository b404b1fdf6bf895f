#pragma once
// The per-user preference store (string and integer values) on QSettings.
//
// A change is read back at once; the file is written a moment later
// (Timings::start.preferenceWriteMs after the first change of a batch), at exit
// (once the application goes) and whenever the store is switched, so writing the
// file is not on the way to the frame that follows a change (the login's record
// and the home frame). A crash within that moment loses the batch.
#include <QString>
#include <memory>
#include <optional>

class QSettings;
class QTimer;

class PreferenceStore
{
public:
    static PreferenceStore &instance();
    ~PreferenceStore();

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    bool contains(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void remove(const QString &key);

    // Writes the changes not yet in the file now.
    void flush();

    // Backs the store with the given INI file instead of the user's store (tests,
    // benchmarks). The old store's changes are written to its file first; then
    // every value of it is forgotten.
    void useFile(const QString &path);
    QString fileName() const;

private:
    PreferenceStore();
    void adopt(std::unique_ptr<QSettings> settings);

    std::unique_ptr<QSettings> m_settings;
    // Started by the first change of a batch; owned by the store's QSettings.
    QTimer *m_writeTimer = nullptr;
};
