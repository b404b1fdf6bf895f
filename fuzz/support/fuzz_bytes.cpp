// The helpers of fuzz_env.h that need nothing else: targets that only take bytes
// apart can be built with these alone.
#include "fuzz_env.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzenv {

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzzenv
