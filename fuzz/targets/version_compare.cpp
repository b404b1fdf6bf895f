// The three-part version comparison on any two texts (the running version and the
// published one, split at the first line break): it answers or fails, never both
// ways round at once, and a version is never newer than itself.
#include "fuzz_env.h"

#include "services/version_service.h"
#include "toolkit/app_error.h"

namespace {

// 1: newer, 0: not newer, -1: the comparison failed.
int compare(const QString &current, const QString &latest)
{
    try {
        return VersionService::_compareVersions(current, latest) ? 1 : 0;
    } catch (const AppError &) {
        return -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzenv::bytes(data, size);
    const qsizetype cut = input.indexOf('\n');
    const QString current = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QString latest = cut < 0 ? QString() : QString::fromUtf8(input.mid(cut + 1));

    const int forward = compare(current, latest);
    const int backward = compare(latest, current);
    // Both texts are read up to the same part either way, so both fail or neither.
    FUZZ_CHECK((forward < 0) == (backward < 0), current + QStringLiteral(" | ") + latest);
    FUZZ_CHECK(!(forward == 1 && backward == 1), current + QStringLiteral(" | ") + latest);
    FUZZ_CHECK(compare(current, current) != 1, current);
    FUZZ_CHECK(compare(latest, latest) != 1, latest);
    // A leading "v" (the published form) changes nothing.
    FUZZ_CHECK(compare(current, QStringLiteral("v") + latest) == forward, latest);
    return 0;
}
