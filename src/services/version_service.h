#pragma once
// Decides at start whether a newer client version is published.
#include "models/version_info.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

class VersionService
{
public:
    static VersionService &instance();

    // The published version when it is newer than the running one, else nothing.
    // Never fails: every failure is printed and yields nothing.
    QCoro::Task<std::optional<VersionInfo>> checkForUpdates();

    // The running program's version (its application metadata).
    QCoro::Task<QString> _getCurrentVersion();
    // True when `latest` is newer than `current`, comparing three numeric parts.
    // Throws AppError when a part that is reached is not a decimal integer.
    static bool _compareVersions(const QString &current, const QString &latest);

private:
    VersionService() = default;
};
