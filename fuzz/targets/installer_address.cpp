// Any text as the installer address the version reply names, read as the update
// dialog reads it: parsed as an absolute address with a host or refused with
// "无效的下载链接"; the file name taken from it is one plain entry of the download
// folder on every system the client runs on (no separator, no drive or stream colon,
// no "..", no control character, no name that Windows turns into a device or
// changes by trimming) or refused with the name in the text; the path the dialog
// writes to is that entry of the folder.
#include "fuzz_env.h"

#include "component/dialogs/installer_download.h"
#include "toolkit/app_error.h"

#include <QDir>

namespace {

// Names Windows maps to a device in any folder, with or without an extension.
bool windowsDevice(const QString &name)
{
    QString stem = name.section(QLatin1Char('.'), 0, 0);
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    stem = stem.toUpper();
    static const QStringList devices = {QStringLiteral("CON"),   QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                        QStringLiteral("NUL"),   QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
                                        QStringLiteral("CLOCK$")};
    if (devices.contains(stem))
        return true;
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar n = stem.at(3);
        return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0x00B9) || n == QChar(0x00B2)
            || n == QChar(0x00B3);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const QString address = QString::fromUtf8(fuzzenv::bytes(data, size));

    QUrl url;
    try {
        url = InstallerDownload::parseAddress(address);
    } catch (const AppError &e) {
        FUZZ_CHECK(errorText(e) == QStringLiteral("无效的下载链接"), errorText(e));
        return 0;
    } catch (const std::exception &e) {
        fuzzenv::fail("parsing threw something other than an AppError", QString::fromUtf8(e.what()));
    }
    FUZZ_CHECK(url.isValid() && !url.isRelative() && !url.host().isEmpty(), address.left(400));

    QString name;
    try {
        name = InstallerDownload::fileNameOf(url);
    } catch (const AppError &e) {
        FUZZ_CHECK(errorText(e).startsWith(QStringLiteral("无效的安装程序文件名：")), errorText(e));
        return 0;
    } catch (const std::exception &e) {
        fuzzenv::fail("naming threw something other than an AppError", QString::fromUtf8(e.what()));
    }
    FUZZ_CHECK(!name.isEmpty() && name != QStringLiteral(".") && !name.contains(QStringLiteral("..")), name);
    for (const QChar c : name)
        FUZZ_CHECK(c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':') && c.unicode() >= 0x20,
                   name);
    FUZZ_CHECK(!windowsDevice(name), name);
    FUZZ_CHECK(!name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' ')), name);

    const QString folder = QStringLiteral("/tmp/tessary-update-AbC123");
    const QString target = InstallerDownload::targetPath(folder, name);
    const QString cleaned = QDir::cleanPath(target);
    FUZZ_CHECK(target == cleaned && cleaned.startsWith(folder + QLatin1Char('/'))
                   && cleaned.mid(folder.size() + 1) == name,
               target);
    return 0;
}
