// The restore of a document's plain copy from its encrypted copy (the step behind
// every reopening after a restart), for 1, 8, 64 and 256 MiB documents:
//  - its time against `openssl enc -d -aes-256-ctr` over the same file, timed as a
//    whole process, in turns (anchor, subject, anchor, subject...), each pair giving
//    one ratio (min / median / max reported);
//  - the time grows linearly: the time per MiB at 64 and at 256 MiB stays within
//    1.25 times the time per MiB at 8 MiB (at 1 MiB the fixed costs of a call show;
//    it is printed, not held to it);
//  - the memory it adds (peak resident growth) stays under two blocks whatever the
//    size, and the event loop it is awaited on never stalls for more than 50 ms.
// For reference, the whole-file way (read, decrypt in memory, write, on the event
// loop's thread) over the 64 MiB file.
//
//   restore_bench [--check] [--runs N] [--sizes 1,8,64,256]
// --check makes the exit code 1 when a target is missed.
#include "common/encr_util.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "viewer_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr double kLinearTarget = 1.25;
constexpr double kMemoryTargetBlocks = 2.0;
constexpr double kStallTargetMs = 50;
constexpr int kBaseSize = 8; // MiB: the size the others' time per MiB is held to
constexpr qint64 kMiB = 1 << 20;

// An encrypted copy of `mib` MiB of varied bytes, written piece by piece.
bool writeEncryptedCopy(const QString &path, int mib)
{
    QByteArray pattern(kMiB, Qt::Uninitialized);
    QRandomGenerator(mib).fillRange(reinterpret_cast<quint32 *>(pattern.data()), pattern.size() / 4);
    DocumentEncryptor encryptor;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray piece(kMiB, Qt::Uninitialized);
    for (int i = 0; i < mib; ++i) {
        pattern[i % kMiB] = char(i);
        encryptor.update(pattern.constData(), piece.data(), piece.size());
        if (file.write(piece) != piece.size())
            return false;
    }
    return file.write(encryptor.finish()) > 0 && file.flush();
}

struct Restored
{
    double ms = -1;
    qint64 extraBytes = -1; // peak resident growth while it ran
    double stallMs = -1;    // the longest the event loop went without running
};

QCoro::Task<> awaitRestore(QString encrypted, QString plain, std::shared_ptr<std::optional<bool>> outcome)
{
    try {
        co_await PdfFileCache::restoreCopy(encrypted, plain);
        *outcome = true;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "restore failed: %s\n", e.what());
        *outcome = false;
    }
}

// PdfFileCache::restoreCopy awaited on this thread's event loop, as the viewer does.
Restored restore(const QString &encrypted, const QString &plain)
{
    QFile::remove(plain);
    Restored r;
    const bool peakKnown = bench::resetPeak();
    const qint64 before = bench::statusBytes("VmRSS:");
    const auto outcome = std::make_shared<std::optional<bool>>();
    const bench::Heartbeat heartbeat;
    QElapsedTimer timer;
    timer.start();
    awaitRestore(encrypted, plain, outcome);
    bench::waitFor([&] { return outcome->has_value(); }, 300'000);
    r.ms = outcome->value_or(false) ? timer.nsecsElapsed() / 1e6 : -1;
    r.stallMs = heartbeat.longestGapMs();
    if (peakKnown && before >= 0)
        r.extraBytes = bench::statusBytes("VmHWM:") - before;
    return r;
}

// The way before: the whole file read into memory, decrypted and written, all on
// this thread.
Restored restoreWhole(const QString &encrypted, const QString &plain)
{
    QFile::remove(plain);
    Restored r;
    const bool peakKnown = bench::resetPeak();
    const qint64 before = bench::statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    PdfFileCache::writeReplacing(plain, EncryptionUtil::decryptBytes(PdfFileCache::readAll(encrypted)));
    r.ms = r.stallMs = timer.nsecsElapsed() / 1e6;
    if (peakKnown && before >= 0)
        r.extraBytes = bench::statusBytes("VmHWM:") - before;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    const int at = args.indexOf(QStringLiteral("--runs"));
    const int runs = at >= 0 ? args.value(at + 1).toInt() : 5;
    QList<int> sizes{1, kBaseSize, 64, 256};
    if (const int s = args.indexOf(QStringLiteral("--sizes")); s >= 0) {
        sizes.clear();
        for (const QString &part : args.value(s + 1).split(QLatin1Char(',')))
            sizes << part.toInt();
    }
    QTemporaryDir scratch;
    const QString encrypted = scratch.filePath(QStringLiteral("copy.encrypted"));
    const QString plain = scratch.filePath(QStringLiteral("copy.pdf"));
    const QString toolOut = scratch.filePath(QStringLiteral("openssl.out"));

    struct Row
    {
        int mib;
        bench::Spread ms, toolMs, ratio;
        double perMiB = -1, extraBlocks = -1, stallMs = -1;
    };
    QList<Row> rows;
    double wholeMs = -1, wholeBlocks = -1;
    for (const int mib : sizes) {
        if (mib <= 0 || !writeEncryptedCopy(encrypted, mib)) {
            std::fprintf(stderr, "cannot write the %d MiB copy\n", mib);
            return 2;
        }
        bench::opensslDecrypt(encrypted, toolOut); // warm both files in the page cache
        restore(encrypted, plain);
        QList<double> tool, subject;
        Row row{mib, {}, {}, {}};
        for (int run = 0; run < runs; ++run) {
            tool << bench::opensslDecrypt(encrypted, toolOut);
            const Restored r = restore(encrypted, plain);
            subject << r.ms;
            row.extraBlocks = std::max(row.extraBlocks, double(r.extraBytes) / double(PdfFileCache::kRestoreBlock));
            row.stallMs = std::max(row.stallMs, r.stallMs);
        }
        if (QFileInfo(plain).size() != qint64(mib) * kMiB)
            subject = {-1};
        row.ms = bench::spreadOf(subject);
        row.toolMs = bench::spreadOf(tool);
        row.ratio = bench::ratiosOf(subject, tool);
        row.perMiB = row.ms.median / mib;
        rows << row;
        std::printf("%4d MiB: restore %.1f / %.1f / %.1f ms (%.2f ms per MiB), openssl enc -d %.1f ms, ratio %s, "
                    "memory added %.2f blocks, longest stall %.1f ms\n",
                    mib, row.ms.min, row.ms.median, row.ms.max, row.perMiB, row.toolMs.median,
                    bench::ratioText(row.ratio).constData(), row.extraBlocks, row.stallMs);
        if (mib == 64) {
            const Restored whole = restoreWhole(encrypted, plain);
            wholeMs = whole.ms;
            wholeBlocks = double(whole.extraBytes) / double(PdfFileCache::kRestoreBlock);
            std::printf("          the whole-file way on the event loop's thread: %.1f ms, memory added %.1f blocks\n",
                        wholeMs, wholeBlocks);
        }
        QFile::remove(encrypted);
        QFile::remove(plain);
        QFile::remove(toolOut);
    }

    double basePerMiB = -1;
    for (const Row &row : rows)
        if (row.mib == kBaseSize)
            basePerMiB = row.perMiB;
    bool ok = true, linearOk = basePerMiB > 0, memoryOk = true, stallOk = true;
    for (const Row &row : rows) {
        ok = ok && row.ms.valid() && row.toolMs.valid();
        if (row.mib > kBaseSize)
            linearOk = linearOk && row.perMiB <= kLinearTarget * basePerMiB;
        memoryOk = memoryOk && row.extraBlocks >= 0 && row.extraBlocks < kMemoryTargetBlocks;
        stallOk = stallOk && row.stallMs >= 0 && row.stallMs <= kStallTargetMs;
    }
    ok = ok && linearOk && memoryOk && stallOk;
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");

    // The same figures as rows of the benchmark table (bench/README.md).
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    for (const Row &row : rows)
        std::printf("| Restore from the encrypted copy, %d MiB (median of %d turns) | %.1f ms (%.2f ms per MiB) | "
                    "%.1f ms (openssl enc -d -aes-256-ctr) | %s | — | — |\n",
                    row.mib, runs, row.ms.median, row.perMiB, row.toolMs.median,
                    bench::ratioText(row.ratio).constData());
    QByteArray perMiB;
    for (const Row &row : rows)
        perMiB += QString::asprintf("%s%.2f", perMiB.isEmpty() ? "" : " / ", row.perMiB).toUtf8();
    QStringList sizeNames;
    for (const Row &row : rows)
        sizeNames << QString::number(row.mib);
    std::printf("|   time per MiB at %s MiB | %s ms | %.2f ms per MiB at %d MiB | — | ≤ %.2f× above %d MiB | %s |\n",
                qPrintable(sizeNames.join(QStringLiteral(" / "))), perMiB.constData(), basePerMiB, kBaseSize,
                kLinearTarget, kBaseSize, bench::metText(linearOk));
    double worstBlocks = -1, worstStall = -1;
    for (const Row &row : rows) {
        worstBlocks = std::max(worstBlocks, row.extraBlocks);
        worstStall = std::max(worstStall, row.stallMs);
    }
    std::printf(
        "|   memory added, largest over every size (1 MiB blocks) | %.2f blocks | — | — | < %.0f blocks | %s |\n",
        worstBlocks, kMemoryTargetBlocks, bench::metText(memoryOk));
    std::printf("|   longest stall of the event loop, over every restore | %.1f ms | — | — | ≤ %.0f ms | %s |\n",
                worstStall, kStallTargetMs, bench::metText(stallOk));
    if (wholeMs > 0)
        std::printf("|   for reference: the whole-file way on the event loop's thread, 64 MiB | %.1f ms, stalling "
                    "it as long; %.1f blocks added | — | — | — | — |\n",
                    wholeMs, wholeBlocks);
    return check && !ok ? 1 : 0;
}
