// Linked into the client's start-up probe: TESSARY_BENCH_ORIGIN points the client at
// a development backend on whatever port it was given. Start-up keeps an origin that
// is already set, so nothing else changes.
#include "common/config_util.h"

#include <QCoreApplication>

namespace {
void useBenchOrigin()
{
    const QString origin = qEnvironmentVariable("TESSARY_BENCH_ORIGIN");
    if (!origin.isEmpty())
        ConfigUtil::fullUrl = origin;
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(useBenchOrigin)
