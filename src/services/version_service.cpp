/*
 * Fetches the published version and compares it with the application version that main() sets.
 * Errors from the request, the parsing or the comparison all end in the one catch block, so a
 * malformed version text counts as no update.
 */
#include "version_service.h"

#include "api/version_api.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Pads short versions with zeros: "v1.2" becomes 1, 2, 0. Longer ones keep their extra parts.
QStringList versionParts(QString text)
{
    text.remove(QLatin1Char('v'));
    QStringList parts = text.split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts;
}

qint64 decimalPart(const QString &part)
{
    // The pattern refuses surrounding spaces, which toLongLong tolerates; ok catches empty text
    // and overflow.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    if (!ok || !decimal.match(part).hasMatch())
        throw AppError(QStringLiteral("invalid version part \"%1\"").arg(part));
    return value;
}

} // namespace

VersionService &VersionService::instance()
{
    static VersionService service;
    return service;
}

QCoro::Task<std::optional<VersionInfo>> VersionService::checkForUpdates()
{
    try {
        const QString current = co_await _getCurrentVersion();
        const json data = co_await VersionApi::checkVersion();
        const VersionInfo info = VersionInfo::fromJson(data);
        if (_compareVersions(current, info.appVersion))
            co_return info;
        co_return std::nullopt;
    } catch (const std::exception &e) {
        console(QStringLiteral("检查更新失败: %1").arg(errorText(e)));
        co_return std::nullopt;
    }
}

QCoro::Task<QString> VersionService::_getCurrentVersion()
{
    co_return QCoreApplication::applicationVersion();
}

bool VersionService::_compareVersions(const QString &current, const QString &latest)
{
    const QStringList a = versionParts(current);
    const QStringList b = versionParts(latest);
    // Only the first three parts count; both are parsed before they are compared.
    for (int i = 0; i < 3; ++i) {
        // For 1.9.0 against 1.10.0 the second parts decide: 9 < 10 as numbers, so the result is
        // true.
        const qint64 mine = decimalPart(a[i]);
        const qint64 theirs = decimalPart(b[i]);
        if (mine < theirs)
            return true;
        if (mine > theirs)
            return false;
    }
    return false;
}
