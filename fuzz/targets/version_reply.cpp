// The version reply's data and the installer address in it: read as a version
// record, then as the address and file name the update dialog downloads to. A
// record has two strings or fails; a name that comes out can never leave the
// download folder.
#include "fuzz_env.h"

#include "common/json.h"
#include "component/dialogs/installer_download.h"
#include "models/version_info.h"
#include "toolkit/app_error.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;
    const json *version = jsonMember(*reply, "app_version");
    const json *address = jsonMember(*reply, "app_url_win");
    const bool wellTyped = reply->is_object() && version && version->is_string() && address && address->is_string();

    std::optional<VersionInfo> info;
    try {
        info = VersionInfo::fromJson(*reply);
    } catch (const AppError &) {
    }
    FUZZ_CHECK(info.has_value() == wellTyped, jsonText(*reply));
    if (!info)
        return 0;
    FUZZ_CHECK(info->appVersion == qstr(version->get<std::string>()), info->appVersion);
    FUZZ_CHECK(info->appUrlWin == qstr(address->get<std::string>()), info->appUrlWin);

    QUrl url;
    try {
        url = InstallerDownload::parseAddress(info->appUrlWin);
    } catch (const AppError &e) {
        FUZZ_CHECK(errorText(e) == QStringLiteral("无效的下载链接"), errorText(e));
        return 0;
    }
    FUZZ_CHECK(url.isValid() && !url.isRelative() && !url.host().isEmpty(), info->appUrlWin);

    QString name;
    try {
        name = InstallerDownload::fileNameOf(url);
    } catch (const AppError &e) {
        FUZZ_CHECK(errorText(e).startsWith(QStringLiteral("无效的安装程序文件名：")), errorText(e));
        return 0;
    }
    // The name is one plain entry of the folder: joined and cleaned, it stays inside.
    FUZZ_CHECK(!name.isEmpty() && name != QStringLiteral(".") && !name.contains(QStringLiteral("..")), name);
    for (const QChar c : name)
        FUZZ_CHECK(c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':') && c.unicode() >= 0x20,
                   name);
    const QString folder = QStringLiteral("/tmp/tessary-update-fuzz");
    const QString joined = QDir::cleanPath(QDir(folder).filePath(name));
    FUZZ_CHECK(joined.startsWith(folder + QLatin1Char('/')) && joined.mid(folder.size() + 1) == name, joined);
    return 0;
}
