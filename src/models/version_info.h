#pragma once
// A published client version: its version text and the Windows installer's address.
#include "common/json.h"

#include <QString>

struct VersionInfo
{
    QString appVersion; // "app_version"
    QString appUrlWin;  // "app_url_win", an absolute address

    // Both members must be strings; anything else throws AppError.
    static VersionInfo fromJson(const json &map);

    bool operator==(const VersionInfo &) const = default;
};
