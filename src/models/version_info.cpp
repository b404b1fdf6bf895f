/*
 * Builds a VersionInfo from the reply, throwing AppError at the first member that fails the check.
 */
#include "version_info.h"

#include "toolkit/app_error.h"

namespace {

// A missing member and one of another type fail alike; an empty string passes.
QString requiredString(const json &map, const char *key)
{
    const json *value = jsonMember(map, key);
    if (!value || !value->is_string())
        throw AppError(QStringLiteral("version reply: \"%1\" is not a string").arg(QString::fromLatin1(key)));
    return qstr(value->get<std::string>());
}

} // namespace

VersionInfo VersionInfo::fromJson(const json &map)
{
    if (!map.is_object())
        throw AppError(QStringLiteral("version reply is not an object"));
    return VersionInfo{requiredString(map, "app_version"), requiredString(map, "app_url_win")};
}
