// Throughput of the document cipher against `openssl speed -evp aes-256-ctr`
// measured in the same run, the memory each call adds, and the time to decrypt a
// page of 20 encrypted question records with the server key piece cached.
//
//   cipher_bench [--check] [--mib N]
// --check makes the exit code 1 when a target is missed: throughput of buffers
// handed over below 0.7 of OpenSSL's, more than one extra buffer per call (none
// when handed over), a page slower than 20 ms. Times are processor time, as
// `openssl speed` counts them.
#include "app/home/pages/subject_bank/self_research/subject_model.h"
#include "common/encr_util.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "probe_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <openssl/evp.h>
#include <optional>
#include <time.h>

namespace {

constexpr double kThroughputTarget = 0.7;
constexpr double kPageTargetMs = 20.0;

// Processor time of this thread: `openssl speed` also counts processor time, not
// wall-clock time, so both sides are measured alike on a shared machine.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// OpenSSL's own figure for 16 KiB blocks, in bytes per second.
std::optional<double> opensslSpeed()
{
    QProcess process;
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("speed"), QStringLiteral("-evp"), QStringLiteral("aes-256-ctr"),
                   QStringLiteral("-bytes"), QStringLiteral("16384"), QStringLiteral("-seconds"), QStringLiteral("1")});
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return std::nullopt;
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    static const QRegularExpression row(QStringLiteral("^aes-256-ctr\\s+([0-9.]+)k\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : lines)
        if (const auto m = row.match(line.trimmed()); m.hasMatch())
            return m.captured(1).toDouble() * 1000.0;
    return std::nullopt;
}

// The same measurement in this process, for machines without the openssl tool.
double evpSpeed16k()
{
    const QByteArray key(32, 7), iv(16, 9);
    QByteArray block(16384, 1), out(16384 + 16, 0);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, reinterpret_cast<const uchar *>(key.constData()),
                       reinterpret_cast<const uchar *>(iv.constData()));
    const double start = cpuSeconds();
    qint64 bytes = 0;
    while (cpuSeconds() - start < 1.0) {
        int n = 0;
        EVP_EncryptUpdate(ctx, reinterpret_cast<uchar *>(out.data()), &n,
                          reinterpret_cast<const uchar *>(block.constData()), 16384);
        bytes += 16384;
    }
    EVP_CIPHER_CTX_free(ctx);
    return bytes / (cpuSeconds() - start);
}

struct Measured
{
    double seconds = 0;
    qint64 extraBytes = -1; // peak resident growth during the call
};

template <typename F>
Measured measure(F &&call, int runs)
{
    Measured best{1e9, -1};
    for (int i = 0; i < runs; ++i) {
        const bool peakKnown = bench::resetPeak();
        const qint64 before = bench::statusBytes("VmRSS:");
        const double start = cpuSeconds();
        call();
        const double seconds = cpuSeconds() - start;
        best.seconds = std::min(best.seconds, seconds);
        if (peakKnown && before >= 0)
            best.extraBytes = std::max(best.extraBytes, bench::statusBytes("VmHWM:") - before);
    }
    return best;
}

QString encryptedText(const QString &plain, const QString &k2, int seed)
{
    const QByteArray key = EncryptionUtil::combineKey(QString::fromLatin1(deploy::kClientKey), k2);
    QByteArray iv(16, 0);
    for (int i = 0; i < 16; ++i)
        iv[i] = char(seed * 31 + i);
    return QString::fromLatin1((iv + aes256::cbcEncrypt(key, iv, plain.toUtf8(), true)).toBase64());
}

// Parses and decrypts one page of 20 records the way the categorised bank does.
QList<double> pageTimes(int runs)
{
    const QString k2 = QString::fromLatin1(QByteArray(32, '\x21').toBase64());
    SecretStore::instance().write(EncryptionUtil::kCachedK2Key, k2); // the mirror holds it at once
    PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, QDateTime::currentMSecsSinceEpoch() + 3'600'000);

    json list = json::array();
    for (int i = 0; i < 20; ++i)
        list.push_back(
            {{"id", i + 1},
             {"title_encr",
              encryptedText(QStringLiteral("第%1题：请结合岗位实际谈谈你对基层治理现代化的理解。").arg(i + 1), k2, i)
                  .toStdString()},
             {"answer_encr",
              encryptedText(
                  QStringLiteral("参考答案：一、明确目标；二、精心准备；三、组织实施；四、总结提升。").repeated(4), k2,
                  i + 100)
                  .toStdString()},
             {"avg_rating", 4.5}});

    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        QEventLoop loop;
        QElapsedTimer timer;
        double ms = -1;
        bool done = false;
        auto pass = [&](json data) -> QCoro::Task<> {
            timer.start();
            const auto parsed = subject_bank::parseRecords<self_research::SubjectModel>(data);
            const auto opened = co_await subject_bank::decryptRecords(parsed);
            ms = timer.nsecsElapsed() / 1e6;
            if (opened.size() != 20 || opened.first().title.startsWith(QStringLiteral("【")))
                ms = -1;
            done = true;
            loop.quit();
        };
        pass(list);
        if (!done)
            loop.exec();
        times << ms;
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    const int mib =
        args.indexOf(QStringLiteral("--mib")) >= 0 ? args.value(args.indexOf(QStringLiteral("--mib")) + 1).toInt() : 64;
    QTemporaryDir dir;
    PreferenceStore::instance().useFile(dir.filePath(QStringLiteral("bench.ini")));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());

    QByteArray plain(qsizetype(mib) * 1024 * 1024 + 5, Qt::Uninitialized);
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32 *>(plain.data()), plain.size() / 4);
    const double size = double(plain.size());
    const auto copies = [&](qint64 extra) { return extra < 0 ? -1.0 : double(extra) / size; };

    // The document viewer's way: the bytes are handed over (std::move) and come
    // back transformed in the same buffer.
    QByteArray buffer = plain;
    buffer.detach();
    // The first call sets OpenSSL up (its default provider and the cipher's tables,
    // about 2 MB, once per process, whatever the size): not memory of a call, so it
    // is measured apart and left out of the figures per call.
    const Measured setUp = measure(
        [&] {
            buffer = EncryptionUtil::encryptBytes(std::move(buffer));
            buffer = EncryptionUtil::decryptBytes(std::move(buffer));
        },
        1);
    // The machine is shared: the reference and the cipher are measured in turns and
    // the best of each is compared.
    Measured inEnc{1e9, -1}, inDec{1e9, -1};
    double reference = 0;
    bool fromTool = true;
    for (int run = 0; run < 5; ++run) {
        const std::optional<double> tool = fromTool ? opensslSpeed() : std::nullopt;
        fromTool = tool.has_value();
        reference = std::max(reference, tool ? *tool : evpSpeed16k());
        const Measured e = measure([&] { buffer = EncryptionUtil::encryptBytes(std::move(buffer)); }, 1);
        const Measured d = measure([&] { buffer = EncryptionUtil::decryptBytes(std::move(buffer)); }, 1);
        inEnc = {std::min(inEnc.seconds, e.seconds), std::max(inEnc.extraBytes, e.extraBytes)};
        inDec = {std::min(inDec.seconds, d.seconds), std::max(inDec.extraBytes, d.extraBytes)};
    }
    std::printf("first call, with OpenSSL's one-time set-up: %.1f MiB added\n", setUp.extraBytes / 1048576.0);
    std::printf("reference (%s, 16 KiB blocks, best of 5): %.0f MB/s\n",
                fromTool ? "openssl speed -evp aes-256-ctr" : "EVP in process", reference / 1e6);
    // What the memory allows: reading and writing every byte once, as the cipher does.
    QByteArray mirror(plain.size(), Qt::Uninitialized);
    std::memset(mirror.data(), 0, size_t(mirror.size()));
    const Measured copy = measure([&] { std::memcpy(mirror.data(), buffer.constData(), size_t(buffer.size())); }, 5);
    mirror = QByteArray();
    std::printf("memory bandwidth (memcpy of the same buffer, best of 5): %.0f MB/s\n", size / copy.seconds / 1e6);
    const bool inPlaceRoundTrip = buffer == plain;
    const double both = 2 * size / (inEnc.seconds + inDec.seconds);
    const double ratio = both / reference;
    std::printf(
        "handed over:  encryptBytes %.0f MB/s, decryptBytes %.0f MB/s over %d MiB; both %.0f MB/s = %.2f of the "
        "reference (target %.2f); memory added per call: %.2f and %.2f buffers%s\n",
        size / inEnc.seconds / 1e6, size / inDec.seconds / 1e6, mib, both / 1e6, ratio, kThroughputTarget,
        copies(inEnc.extraBytes), copies(inDec.extraBytes), inPlaceRoundTrip ? "" : "  ROUND TRIP FAILED");

    // The input kept by the caller: each call fills one new buffer.
    QByteArray cipher, back;
    const Measured enc = measure(
        [&] {
            cipher = QByteArray();
            cipher = EncryptionUtil::encryptBytes(plain);
        },
        3);
    const Measured dec = measure(
        [&] {
            back = QByteArray();
            back = EncryptionUtil::decryptBytes(cipher);
        },
        3);
    const bool keptRoundTrip = back == plain;
    const Measured touch = measure(
        [&] {
            QByteArray fresh(plain.size(), Qt::Uninitialized);
            std::memset(fresh.data(), 0, size_t(fresh.size()));
        },
        3);
    const double keptBoth = 2 * size / (enc.seconds + dec.seconds);
    std::printf(
        "input kept:   encryptBytes %.0f MB/s, decryptBytes %.0f MB/s; both %.2f of the reference; memory added "
        "per call: %.2f and %.2f buffers%s\n              (first writes to a fresh 4 KiB-paged buffer of this size "
        "alone: %.0f MB/s on this machine)\n",
        size / enc.seconds / 1e6, size / dec.seconds / 1e6, keptBoth / reference, copies(enc.extraBytes),
        copies(dec.extraBytes), keptRoundTrip ? "" : "  ROUND TRIP FAILED", size / touch.seconds / 1e6);

    QList<double> times = pageTimes(15);
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2), worst = times.last();
    std::printf("page of 20 encrypted records, K2 cached: median %.2f ms, worst %.2f ms (target %.0f ms)\n", median,
                worst, kPageTargetMs);

    const bool memoryKnown = enc.extraBytes >= 0;
    const bool memoryOk = !memoryKnown
        || (copies(inEnc.extraBytes) <= 0.1 && copies(inDec.extraBytes) <= 0.1 && copies(enc.extraBytes) <= 1.1
            && copies(dec.extraBytes) <= 1.1);
    const bool ok = inPlaceRoundTrip && keptRoundTrip && ratio >= kThroughputTarget && memoryOk && times.first() >= 0
        && worst <= kPageTargetMs;
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    // The same figures as rows of the benchmark table (bench/README.md).
    const auto met = [](bool yes) { return yes ? "yes" : "**no**"; };
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    std::printf(
        "| Document cipher, buffer handed over (encrypt + decrypt, %d MiB) | %.0f MB/s | %.0f MB/s (%s) | %.2f× | "
        "≥ %.1f× | %s |\n",
        mib, both / 1e6, reference / 1e6, fromTool ? "openssl speed -evp aes-256-ctr" : "EVP in process", ratio,
        kThroughputTarget, met(inPlaceRoundTrip && ratio >= kThroughputTarget));
    std::printf("| Document cipher, input kept (encrypt + decrypt, %d MiB) | %.0f MB/s | %.0f MB/s | %.2f× | — | — |\n",
                mib, keptBoth / 1e6, reference / 1e6, keptBoth / reference);
    std::printf(
        "| Memory added per cipher call, %d MiB (handed over / input kept) | %.2f / %.2f buffers | — | — | ≤ 0.1 / "
        "≤ 1.1 buffers | %s |\n",
        mib, std::max(copies(inEnc.extraBytes), copies(inDec.extraBytes)),
        std::max(copies(enc.extraBytes), copies(dec.extraBytes)), memoryKnown ? met(memoryOk) : "unknown");
    std::printf("| Page of 20 encrypted records, K2 cached (median / worst of 15) | %.2f / %.2f ms | — | — | ≤ %.0f ms "
                "| %s |\n",
                median, worst, kPageTargetMs, met(times.first() >= 0 && worst <= kPageTargetMs));
    return check && !ok ? 1 : 0;
}
