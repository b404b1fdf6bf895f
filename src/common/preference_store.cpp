#include "preference_store.h"

#include "toolkit/timings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

namespace {

// QSettings writes its file on an update request it posts to itself after the
// first change; this filter holds that request back and starts the store's own
// timer instead. QSettings posts no further request until it has been synced, and
// writes what is pending when it goes.
class WriteLater : public QObject
{
public:
    WriteLater(QSettings *settings, QTimer *timer) : QObject(settings), m_timer(timer)
    {
        settings->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::eventFilter(watched, event);
        if (!m_timer->isActive())
            m_timer->start(timings().start.preferenceWriteMs);
        return true;
    }

private:
    QTimer *m_timer;
};

} // namespace

PreferenceStore &PreferenceStore::instance()
{
    static PreferenceStore store;
    return store;
}

PreferenceStore::PreferenceStore()
{
    adopt(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessary"),
                                      QStringLiteral("tessary-student")));
    // The application's end writes what is still held, while its event loop's
    // thread still has its timers.
    qAddPostRoutine([] { instance().flush(); });
}

PreferenceStore::~PreferenceStore()
{
    flush();
}

void PreferenceStore::adopt(std::unique_ptr<QSettings> settings)
{
    m_settings = std::move(settings);
    m_writeTimer = new QTimer(m_settings.get());
    m_writeTimer->setSingleShot(true);
    QObject::connect(m_writeTimer, &QTimer::timeout, m_settings.get(), [this] { flush(); });
    new WriteLater(m_settings.get(), m_writeTimer);
}

void PreferenceStore::flush()
{
    if (!m_settings)
        return;
    m_writeTimer->stop();
    m_settings->sync();
}

void PreferenceStore::useFile(const QString &path)
{
    flush();
    adopt(std::make_unique<QSettings>(path, QSettings::IniFormat));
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
