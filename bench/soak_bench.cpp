// The soak row: one long scripted session of the client in a real window
// (soak_probe), its resident memory, threads and open files sampled after every round
// of actions; the table gives each one's slope per action and the largest step
// between two samples.
//
//   soak_bench [--minutes M | --seconds S] [--check]   (20 minutes by default)
//
// Held: after the warm-up (the first three rounds or the first tenth of the session,
// whichever is longer: every page, the viewer's renderer and its page cache are made
// once and the allocator has its working set), resident memory grows by at most kRssSlopeKib per action (Theil-Sen slope through
// the samples; the allocator's noise is far below it), and the threads and open files
// end no higher than after the first round plus kSpareHandles.
#include "bench_login.h"
#include "probe_util.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double kRssSlopeKib = 2.0;
constexpr int kSpareHandles = 2;

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

struct Sample
{
    double actions = 0, ms = 0, rssKib = 0, threads = 0, fds = 0;
};

double theilSen(const QList<Sample> &samples, double Sample::*field)
{
    QList<double> slopes;
    for (qsizetype i = 0; i < samples.size(); ++i)
        for (qsizetype j = i + 1; j < samples.size(); ++j)
            if (samples[j].actions > samples[i].actions)
                slopes << (samples[j].*field - samples[i].*field) / (samples[j].actions - samples[i].actions);
    if (slopes.isEmpty())
        return 0;
    std::sort(slopes.begin(), slopes.end());
    return slopes[slopes.size() / 2];
}

// The largest rise between two samples in a row, and after how many actions.
std::pair<double, double> largestStep(const QList<Sample> &samples, double Sample::*field)
{
    std::pair<double, double> step{0, 0};
    for (qsizetype i = 1; i < samples.size(); ++i)
        if (samples[i].*field - samples[i - 1].*field > step.first)
            step = {samples[i].*field - samples[i - 1].*field, samples[i].actions};
    return step;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen"); // this process shows nothing
    QGuiApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{message}"));
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    const int seconds = args.contains(QStringLiteral("--seconds")) ? option(args, QStringLiteral("--seconds"), 60)
                                                                   : 60 * option(args, QStringLiteral("--minutes"), 20);
    devserver::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "soak_bench: the development backend did not start\n");
        return 2;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               platform.isEmpty() ? QStringLiteral("xcb") : QString::fromLatin1(platform));
    env.insert(QStringLiteral("TESSARY_BENCH_ORIGIN"), server.origin());
    auto login = bench::loginEnvironment(server, env);
    if (!login) {
        std::fprintf(stderr, "soak_bench: the login failed\n");
        return 2;
    }
    login->insert(QStringLiteral("TESSARY_BENCH_LECTURE_URL"),
                  server.ossUrl() + devserver::DevServer::longDocumentPath());
    QTemporaryDir config;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        login->insert(QString::fromLatin1(name), config.path());

    QProcess probe;
    probe.setProcessEnvironment(*login);
    QList<Sample> samples;
    QString pending;
    const QRegularExpression line(
        QStringLiteral("^sample actions=(\\d+) ms=(\\d+) rss_kib=(\\d+) threads=(\\d+) fds=(\\d+)( .*)?$"));
    QObject::connect(&probe, &QProcess::readyReadStandardOutput, [&] {
        pending += QString::fromLocal8Bit(probe.readAllStandardOutput());
        qsizetype end;
        while ((end = pending.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString l = pending.left(end);
            pending.remove(0, end + 1);
            if (const auto m = line.match(l); m.hasMatch() && std::printf("%s\n", qPrintable(l)) > 0)
                samples << Sample{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                  m.captured(4).toDouble(), m.captured(5).toDouble()};
            else if (l.startsWith(QStringLiteral("note ")))
                std::printf("%s\n", qPrintable(l));
            else if (l.startsWith(QStringLiteral("error")))
                std::fprintf(stderr, "soak_probe: %s\n", qPrintable(l));
        }
    });
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/soak_probe"),
                {QStringLiteral("--seconds"), QString::number(seconds)});
    const bool ended = bench::pumpUntil([&] { return probe.state() == QProcess::NotRunning; }, (seconds + 120) * 1000);
    if (!ended)
        probe.kill();
    probe.waitForFinished(5000);
    const bool ok = ended && probe.exitCode() == 0 && samples.size() >= 3;

    // After the warm-up: what is made once is made by then.
    const qsizetype warmUp = std::max<qsizetype>(3, samples.size() / 10);
    const QList<Sample> steady = samples.mid(std::min(warmUp, samples.size() - 1));
    const auto warmUpStep = largestStep(samples.mid(0, warmUp + 1), &Sample::rssKib);
    const double rssSlope = theilSen(steady, &Sample::rssKib), threadSlope = theilSen(steady, &Sample::threads),
                 fdSlope = theilSen(steady, &Sample::fds);
    const auto rssStep = largestStep(steady, &Sample::rssKib);
    const Sample first = steady.value(0), last = steady.value(steady.size() - 1);
    double peak = 0;
    for (const Sample &s : samples)
        peak = std::max(peak, s.rssKib);
    const bool handlesFlat = last.threads <= first.threads + kSpareHandles && last.fds <= first.fds + kSpareHandles;
    const bool met = ok && rssSlope <= kRssSlopeKib && handlesFlat;
    std::printf("soak: %.0f s, %.0f actions in %lld rounds; resident %.1f → %.1f MB (peak %.1f), slope %.2f KiB per "
                "action, largest step %.1f MB after %.0f actions (in the warm-up of %.0f actions: %.1f MB after %.0f); "
                "threads %.0f → %.0f; open files %.0f → %.0f\n",
                last.ms / 1000, last.actions, qint64(samples.size() - 1), first.rssKib / 1024, last.rssKib / 1024,
                peak / 1024, rssSlope, rssStep.first / 1024, rssStep.second, first.actions, warmUpStep.first / 1024,
                warmUpStep.second, first.threads, last.threads, first.fds, last.fds);
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    std::printf("| Soak: %.0f minutes in a real window, %.0f actions (tab switches, ratings, the lecture paged, full "
                "screen), sampled after each of %lld rounds: resident memory, threads, open files per action "
                "(Theil-Sen slope after the warm-up) | %.2f KiB / %.3f / %.3f per action; resident %.1f → %.1f "
                "MB, peak %.1f MB, largest step %.1f MB; threads %.0f → %.0f, open files %.0f → %.0f | — | — | ≤ "
                "%.0f KiB per action; threads and files ≤ +%d | %s |\n",
                last.ms / 60000, last.actions, qint64(samples.size() - 1), rssSlope, threadSlope, fdSlope,
                first.rssKib / 1024, last.rssKib / 1024, peak / 1024, rssStep.first / 1024, first.threads, last.threads,
                first.fds, last.fds, kRssSlopeKib, kSpareHandles, met ? "yes" : "**no**");
    std::fflush(stdout);
    return !ok ? 2 : check && !met ? 1 : 0;
}
