// The client's start-up, memory and idle figures, each beside its anchor measured in
// the same run, in alternating separate processes: for the start-up a Qt Widgets
// window with one line of Chinese text (and an empty one as context), for the rest an
// empty window.
//
//   client_bench [--runs N] [--memory-runs N] [--lecture-runs N] [--idle-ms N]
//                [--startup-only | --lecture-only] [--check]
//
// The development backend runs in this process; the measured clients are separate
// processes pointed at it, so their figures hold the client alone. Each process gets
// a fresh configuration directory (no stored login unless the probe stores one).
// --check makes the exit code 1 when a target is missed.
#include "bench_login.h"
#include "devserver/dev_server.h"
#include "probe_util.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

// A ratio to the anchor window, tested as toText.median <= 1.2; the two memory limits below are
// absolute decimal megabytes, and the idle limit is a percentage that must be undercut, not just
// reached.
constexpr double kStartupTarget = 1.2; // client / the window with one line of text
constexpr double kHomeMemoryTargetMB = 120;
constexpr double kLectureMemoryTargetMB = 250;
constexpr double kIdleCpuTargetPercent = 1.0;

// CLOCK_MONOTONIC has one origin for the whole system, so a reading taken here can be subtracted
// from one that a child process took and printed.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Takes the list by value, so sorting leaves the caller's order alone. An odd count gives the
// middle value, an even one the mean of the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives
// 2.5. An empty list gives -1, which the target tests further down reject as not measured.
double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The fallback covers both an absent option and one that ends the command line with no value after
// it. A value that is not a number becomes 0 through toInt, not the fallback.
int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// ok stays false on a timeout, a crash or a non-zero exit code, while output still holds whatever
// was printed, so callers test ok before they count a figure.
struct Child
{
    QString output;
    bool ok = false;
};

// Runs a program to its end while this process keeps serving the backend.
Child runChild(const QString &program, const QStringList &args, const QProcessEnvironment &env, int timeoutMs,
               qint64 *startedNs = nullptr)
{
    // Declared before the process, so it is destroyed after it: the directory is deleted once the
    // QProcess object is gone. A new one for each call keeps one run's settings and caches from
    // warming up the next.
    QTemporaryDir config;
    QProcessEnvironment childEnv = env;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        childEnv.insert(QString::fromLatin1(name), config.path()); // the client's files, documents included
    QProcess process;
    process.setProcessEnvironment(childEnv);
    // Standard output carries the lines that field and lineOf parse, so error text is kept out of
    // it and shown just when the run fails.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A local event loop waits here instead of waitForFinished, which would block this thread's
    // events and leave the child waiting for answers from the backend. Three things end it: the
    // process finishing, a process error such as a program that cannot be started, and the
    // timeout.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Read as the last step before start, so the measured time includes creating the process but
    // not preparing its directory and environment.
    if (startedNs)
        *startedNs = monotonicNs();
    process.start(program, args);
    loop.exec();
    Child child;
    // Still running after the loop means that the timeout fired. The child is killed and waited
    // for, so it does not go on using the machine during the next measurement, and the early
    // return leaves ok false.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        child.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        std::fprintf(stderr, "%s timed out\n", qPrintable(program));
        return child;
    }
    child.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    child.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!child.ok)
        std::fprintf(stderr, "%s failed (exit %d): %s\n%s\n", qPrintable(program), process.exitCode(),
                     qPrintable(child.output.trimmed()),
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    return child;
}

// A field "name=value" of the output line that starts with `line`.
std::optional<double> field(const QString &output, const QString &line, const QString &name)
{
    // The space added to the line name makes it match as a whole word, and the pattern wants a
    // line start or a space before the field name. With "memory rss_kib=900 hwm_kib=1200", asking
    // for hwm_kib gives 1200. A line without the field does not end the search, and a value with a
    // minus sign does not match, so it counts as absent.
    for (const QString &l : output.split(QLatin1Char('\n'))) {
        if (!l.startsWith(line + QLatin1Char(' ')))
            continue;
        const QRegularExpression re(QStringLiteral("(?:^| )%1=([0-9.]+)").arg(name));
        if (const auto m = re.match(l); m.hasMatch())
            return m.captured(1).toDouble();
    }
    return std::nullopt;
}

// Matches a plain prefix, so callers pass the trailing space themselves: "lecture " then cannot
// pick up the "before-lecture " line. No match gives an empty string, which the split and section
// calls on the result turn into missing parts.
QString lineOf(const QString &output, const QString &start)
{
    for (const QString &l : output.split(QLatin1Char('\n')))
        if (l.startsWith(start))
            return l;
    return {};
}

// One line of the final table, already formatted as text. A row shown just for context carries "—"
// as its target and must set met to true, because main combines met over the rows for the verdict.
struct Row
{
    QString measure, figure, anchor, ratio, target;
    bool met = false;
};

void printRow(const Row &r)
{
    // The dash in target decides first, so a context row shows neither yes nor no whatever its met
    // holds.
    const char *met = r.target == QStringLiteral("—") ? "—" : r.met ? "yes" : "**no**";
    std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(r.measure), qPrintable(r.figure), qPrintable(r.anchor),
                qPrintable(r.ratio), qPrintable(r.target), met);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin while it is constructed.
    // The variable also reaches the children through systemEnvironment below, so client and
    // anchors are drawn on the same platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the backend draws captchas and documents
    qSetMessagePattern(QStringLiteral("%{message}"));
    const QStringList args = app.arguments();
    const int runs = option(args, QStringLiteral("--runs"), 20);
    const int memoryRuns = option(args, QStringLiteral("--memory-runs"), 3);
    const int idleMs = option(args, QStringLiteral("--idle-ms"), 5000);
    const int lectureRuns = option(args, QStringLiteral("--lecture-runs"), 1);
    const bool check = args.contains(QStringLiteral("--check"));
    const bool startupOnly = args.contains(QStringLiteral("--startup-only"));
    const bool lectureOnly = args.contains(QStringLiteral("--lecture-only"));
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    devserver::DevServer server;
    // Exit code 2 keeps a run that could not measure apart from 1, which means a missed target
    // under --check.
    if (!server.start()) {
        std::fprintf(stderr, "client_bench: the development backend did not start\n");
        return 2;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARY_BENCH_ORIGIN"), server.origin());
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("(default)"));
    std::printf("platform: QT_QPA_PLATFORM=%s%s; backend: development backend in the benchmark's process at %s\n",
                qPrintable(platform),
                env.contains(QStringLiteral("DISPLAY"))
                    ? qPrintable(QStringLiteral(", DISPLAY=") + env.value(QStringLiteral("DISPLAY")))
                    : "",
                qPrintable(server.origin()));
    // Standard output is held back in a buffer when it goes to a file or a pipe. Flushing after
    // each section shows progress during long runs and keeps the text in order with the messages
    // runChild writes to stderr.
    std::fflush(stdout);
    QList<Row> rows;

    // Start-up: from just before the process is started to the end of the first
    // frame that paints the launch screen (or the anchor window). The three kinds
    // take turns, so a busy spell of the machine falls on all of them alike.
    if (!lectureOnly) {
        // The two copies differ in the paint target alone. The labelled window runs the same
        // program as the empty one and shares emptyEnv.
        QProcessEnvironment clientEnv = env, emptyEnv = env;
        clientEnv.insert(QStringLiteral("TESSARY_BENCH_PAINT_TARGET"), QStringLiteral("LaunchPage"));
        emptyEnv.insert(QStringLiteral("TESSARY_BENCH_PAINT_TARGET"), QStringLiteral("empty_window"));
        // Stands in until the first client run reports its real size. once captures it by
        // reference, so a change made by a client run reaches the anchor runs that follow.
        QString windowSize = QStringLiteral("1280x720");
        // The values 0, 1 and 2 index times and turn, so a new kind needs both arrays and the
        // orders table extended.
        enum Kind { Client, Empty, Label };
        struct Times
        {
            QList<double> wall, cpu;
        } times[3];
        // One turn's wall-clock figure of each kind (-1 when that run failed), so each
        // turn's ratio is taken over the anchor run beside it.
        QList<double> turn[3];
        // Runs one kind once and returns its wall-clock milliseconds. A good run is also appended
        // to times; a failed one adds nothing there and returns -1, which the caller still stores
        // in turn, so the three turn lists stay the same length and index i means the same turn in
        // each.
        auto once = [&](Kind kind) -> double {
            qint64 started = 0;
            const Child c = kind == Client
                ? runChild(dir + QStringLiteral("startup_client"), {}, clientEnv, 30000, &started)
                : runChild(dir + QStringLiteral("startup_empty"),
                           kind == Label ? QStringList{windowSize, QStringLiteral("--label")} : QStringList{windowSize},
                           emptyEnv, 30000, &started);
            // The words after "first-frame" are the clock reading in nanoseconds, the window size
            // and the processor milliseconds. Without such a line the split yields a single empty
            // part, which the size test turns into a failed run.
            const QStringList parts = lineOf(c.output, QStringLiteral("first-frame ")).split(QLatin1Char(' '));
            if (!c.ok || parts.size() < 4)
                return -1;
            // The anchor windows take the size the client really had, so the ratio compares
            // windows with equal numbers of pixels.
            if (kind == Client)
                windowSize = parts[2];
            // Both readings are nanoseconds of the same clock: started at 5000000000 and painted
            // at 5182500000 gives 182.5 ms.
            times[kind].wall << (parts[1].toLongLong() - started) / 1e6;
            times[kind].cpu << parts[3].toDouble();
            return times[kind].wall.last();
        };
        // One run of each first, not counted: the first start reads the files from disk.
        const bool warm = once(Client) > 0 && once(Empty) > 0 && once(Label) > 0;
        // Drops the figures of the warm-up runs, which once has already stored. turn needs no
        // clearing, as the warm-up calls do not write to it.
        for (Times &t : times)
            t = {};
        // If a warm-up run failed, no turn is run: the lists stay empty, the medians become -1 and
        // the row is reported as not met, without waiting for the same failure in every turn.
        for (int i = 0; warm && i < runs; ++i) {
            // The order rotates by one place each turn, so over three turns each kind runs once
            // first, once second and once last, and no kind keeps the advantage or cost of its
            // position.
            static const Kind orders[3][3] = {{Client, Empty, Label}, {Empty, Label, Client}, {Label, Client, Empty}};
            for (const Kind kind : orders[i % 3])
                turn[kind] << once(kind);
        }
        const double c = median(times[Client].wall), e = median(times[Empty].wall), l = median(times[Label].wall);
        const double cc = median(times[Client].cpu), ec = median(times[Empty].cpu), lc = median(times[Label].cpu);
        // The verdict uses the ratios built from these paired lists, not c / l from the medians
        // printed below, so the figure in the ratio column can differ slightly from the quotient
        // of the two columns beside it.
        const bench::Spread toText = bench::ratiosOf(turn[Client], turn[Label]);
        const bench::Spread toEmpty = bench::ratiosOf(turn[Client], turn[Empty]);
        std::printf(
            "start-up to first frame, %d runs each in turn (wall-clock / processor time, medians): launch screen "
            "%.1f / %.1f ms (%lld ok); empty window %s %.1f / %.1f ms (%lld ok); the same with one line of Chinese "
            "text %.1f / %.1f ms (%lld ok)\n",
            runs, c, cc, qint64(times[Client].wall.size()), qPrintable(windowSize), e, ec,
            qint64(times[Empty].wall.size()), l, lc, qint64(times[Label].wall.size()));
        std::fflush(stdout);
        // One failed client or labelled run is enough to miss the target, since a median over
        // fewer runs than asked for is not accepted. Failures of the empty window do not count
        // here, as it is context.
        const bool complete = times[Client].wall.size() == runs && times[Label].wall.size() == runs;
        // Held against the window that draws the same line of Chinese text: the launch
        // screen must draw that line, and the font system it starts is most of the way
        // from an empty window to any window with text. The empty window stays as context.
        rows << Row{QStringLiteral("Start-up to first painted frame of the launch screen (median of %1, %2)")
                        .arg(runs)
                        .arg(platform),
                    QStringLiteral("%1 ms (processor %2 ms)").arg(c, 0, 'f', 1).arg(cc, 0, 'f', 1),
                    QStringLiteral("%1 ms (processor %2 ms), window %3 with one line of Chinese text")
                        .arg(l, 0, 'f', 1)
                        .arg(lc, 0, 'f', 1)
                        .arg(windowSize),
                    QStringLiteral("%1 (processor %2×)")
                        .arg(QString::fromUtf8(bench::ratioText(toText)))
                        .arg(cc / lc, 0, 'f', 2),
                    QStringLiteral("≤ %1×").arg(kStartupTarget, 0, 'f', 1),
                    complete && toText.valid() && toText.median <= kStartupTarget};
        // met is set to true by hand because this row has no target; false would make --check
        // fail.
        rows << Row{QStringLiteral("  the same beside an empty window (context, %1)").arg(platform),
                    QStringLiteral("%1 ms").arg(c, 0, 'f', 1),
                    QStringLiteral("%1 ms (processor %2 ms)").arg(e, 0, 'f', 1).arg(ec, 0, 'f', 1),
                    QStringLiteral("%1 (processor %2×)")
                        .arg(QString::fromUtf8(bench::ratioText(toEmpty)))
                        .arg(cc / ec, 0, 'f', 2),
                    QStringLiteral("—"),
                    true};
    }

    // Memory after login with the home frame, then the idle stretch that follows.
    double emptyPeakMB = -1;
    if (!startupOnly && !lectureOnly) {
        // One login serves all the home runs of this section. If it fails, the loop below does not
        // start, the medians stay at -1 and both rows come out as not met.
        const auto loginEnv = bench::loginEnvironment(server, env);
        QList<double> homePeak, homeRss, emptyPeak, emptyRss, homeCpu, emptyCpu, homePaints, emptyPaints;
        QString windowSize = QStringLiteral("1280x720"), busiest;
        const QStringList timing{QStringLiteral("--idle-ms"), QString::number(idleMs)};
        // Home frame and empty window alternate within each pass, so both see similar load on the
        // machine. The home run comes first because it supplies the window size for the empty one.
        for (int i = 0; loginEnv && i < memoryRuns; ++i) {
            // The time limit grows with the idle stretch, which the probe spends waiting: 65 s for
            // the default of 5000 ms.
            const Child home = runChild(dir + QStringLiteral("client_probe"),
                                        QStringList{QStringLiteral("home")} + timing, *loginEnv, 60000 + idleMs);
            if (home.ok) {
                windowSize = lineOf(home.output, QStringLiteral("window ")).section(QLatin1Char(' '), 1, 1);
                homePeak << field(home.output, QStringLiteral("memory"), QStringLiteral("hwm_kib")).value_or(-1);
                homeRss << field(home.output, QStringLiteral("memory"), QStringLiteral("rss_kib")).value_or(-1);
                // Processor time as a share of wall-clock time: cpu_ms=25 over wall_ms=5000 gives
                // 0.5 %. A missing cpu_ms makes the result negative, which the hc >= 0 test below
                // refuses; a missing wall_ms divides by 1.
                homeCpu << 100.0 * field(home.output, QStringLiteral("idle"), QStringLiteral("cpu_ms")).value_or(-1)
                        / field(home.output, QStringLiteral("idle"), QStringLiteral("wall_ms")).value_or(1);
                homePaints << field(home.output, QStringLiteral("idle"), QStringLiteral("paints")).value_or(-1);
                // Keeps the text after "widgets=" to the end of the line. It is overwritten on
                // each pass, so the printed text belongs to the last good run, while the numbers
                // beside it are medians.
                busiest = lineOf(home.output, QStringLiteral("idle ")).section(QStringLiteral("widgets="), 1);
            }
            // Started with env, not loginEnv: the empty window needs no account, just the size and
            // the same idle time.
            const Child empty =
                runChild(dir + QStringLiteral("client_probe"),
                         QStringList{QStringLiteral("empty"), windowSize} + timing, env, 60000 + idleMs);
            if (empty.ok) {
                emptyPeak << field(empty.output, QStringLiteral("memory"), QStringLiteral("hwm_kib")).value_or(-1);
                emptyRss << field(empty.output, QStringLiteral("memory"), QStringLiteral("rss_kib")).value_or(-1);
                emptyCpu << 100.0 * field(empty.output, QStringLiteral("idle"), QStringLiteral("cpu_ms")).value_or(-1)
                        / field(empty.output, QStringLiteral("idle"), QStringLiteral("wall_ms")).value_or(1);
                emptyPaints << field(empty.output, QStringLiteral("idle"), QStringLiteral("paints")).value_or(-1);
            }
        }
        // Turns KiB into decimal megabytes, the unit of the targets: 100000 KiB becomes 102.4 MB.
        const auto mb = [](double kib) { return kib * 1024 / 1e6; };
        const double hp = mb(median(homePeak)), hr = mb(median(homeRss)), ep = mb(median(emptyPeak)),
                     er = mb(median(emptyRss));
        const bool complete = homePeak.size() == memoryRuns && emptyPeak.size() == memoryRuns;
        // Kept outside this block as the anchor for the lecture and full-screen rows. With
        // --lecture-only it stays at -1, and those rows show "—" for anchor and ratio.
        emptyPeakMB = ep;
        std::printf(
            "memory after login with the home frame, %d runs each: peak %.1f MB (resident %.1f MB); empty window "
            "%s peak %.1f MB (resident %.1f MB)\n",
            memoryRuns, hp, hr, qPrintable(windowSize), ep, er);
        const double hc = median(homeCpu), ec = median(emptyCpu);
        std::printf(
            "idle %d ms on the home frame with the watermark: processor %.2f %% with %.0f paint events (%s); empty "
            "window %.2f %% with %.0f paint events\n",
            idleMs, hc, median(homePaints), qPrintable(busiest.isEmpty() ? QStringLiteral("-") : busiest), ec,
            median(emptyPaints));
        std::fflush(stdout);
        // The target is an absolute size; the ratio to the empty window is there for information.
        // hp > 0 rejects the slightly negative value that a median of -1 turns into.
        rows << Row{QStringLiteral("Peak memory after login with the home frame (median of %1)").arg(memoryRuns),
                    QStringLiteral("%1 MB (resident %2 MB)").arg(hp, 0, 'f', 1).arg(hr, 0, 'f', 1),
                    QStringLiteral("%1 MB (empty window)").arg(ep, 0, 'f', 1),
                    QStringLiteral("%1×").arg(hp / ep, 0, 'f', 2),
                    QStringLiteral("≤ %1 MB").arg(kHomeMemoryTargetMB),
                    complete && hp > 0 && hp <= kHomeMemoryTargetMB};
        rows << Row{QStringLiteral("Processor while idle %1 s on the home frame with the watermark (median of %2)")
                        .arg(idleMs / 1000.0)
                        .arg(memoryRuns),
                    QStringLiteral("%1 %, %2 paints").arg(hc, 0, 'f', 2).arg(median(homePaints)),
                    QStringLiteral("%1 %, %2 paints (empty window)").arg(ec, 0, 'f', 2).arg(median(emptyPaints)),
                    QStringLiteral("—"),
                    QStringLiteral("< %1 %").arg(kIdleCpuTargetPercent, 0, 'f', 0),
                    complete && hc >= 0 && hc < kIdleCpuTargetPercent};
    }

    // Memory after reading through the 300-page lecture in the document viewer, as
    // large as the lecture screen's document pane, then filling the window.
    for (const QString &pane : {QStringLiteral("lecture"), QStringLiteral("window")}) {
        // These loops run by default and with --lecture-only; --startup-only leaves before a login
        // or a row is made.
        if (startupOnly)
            break;
        // Each pane logs in afresh, and the result is not const because the document's address is
        // added to it below.
        auto lectureEnv = bench::loginEnvironment(server, env);
        QList<double> peaks;
        QString reading, size;
        for (int i = 0; lectureEnv && i < lectureRuns; ++i) {
            lectureEnv->insert(QStringLiteral("TESSARY_BENCH_LECTURE_URL"),
                               server.ossUrl() + devserver::DevServer::longDocumentPath());
            const Child c = runChild(dir + QStringLiteral("client_probe"),
                                     {QStringLiteral("lecture"), QStringLiteral("--pane"), pane}, *lectureEnv, 600000);
            // Read before c.ok is checked, which is harmless for a failed run: an absent line or
            // field gives an empty optional, and the condition below needs all three.
            const auto peak = field(c.output, QStringLiteral("memory"), QStringLiteral("hwm_kib"));
            const auto pages = field(c.output, QStringLiteral("lecture"), QStringLiteral("pages"));
            const auto last = field(c.output, QStringLiteral("lecture"), QStringLiteral("last"));
            // A peak counts just when the reading reached the end. A run reporting last=212 beside
            // pages=300 would have held less of the document and could show a flattering figure.
            // Both values are whole numbers parsed the same way, so comparing doubles for equality
            // is exact.
            if (c.ok && peak && pages && last && *last == *pages)
                peaks << *peak * 1024 / 1e6;
            // Set for failed runs too, so the printed line shows how far the last run got even
            // when its peak was left out.
            reading = lineOf(c.output, QStringLiteral("before-lecture ")) + QStringLiteral("; ")
                + lineOf(c.output, QStringLiteral("lecture ")) + QStringLiteral("; at the end ")
                + lineOf(c.output, QStringLiteral("memory "));
            // Cuts out the word after "pane=": from "lecture pane=900x700 pages=300" it keeps
            // "900x700".
            size = lineOf(c.output, QStringLiteral("lecture "))
                       .section(QStringLiteral("pane="), 1)
                       .section(QLatin1Char(' '), 0, 0);
        }
        const double peak = median(peaks);
        std::printf("memory after reading through the lecture (%s pane), %d run(s): peak %.1f MB (%s)\n",
                    qPrintable(pane), lectureRuns, peak,
                    qPrintable(reading.isEmpty() ? QStringLiteral("not read") : reading));
        std::fflush(stdout);
        // Needs a full set of peaks, so one incomplete reading misses the target even if the
        // others stayed below it. With no peaks at all the figure reads "not measured" instead of
        // the -1 that median returns.
        rows << Row{
            QStringLiteral("Peak memory after reading through the 300-page lecture, viewer %1 (median of %2)")
                .arg(pane == QStringLiteral("lecture") ? QStringLiteral("in the lecture screen's pane %1").arg(size)
                                                       : QStringLiteral("filling the window %1").arg(size))
                .arg(lectureRuns),
            peaks.isEmpty() ? QStringLiteral("not measured") : QStringLiteral("%1 MB").arg(peak, 0, 'f', 1),
            emptyPeakMB > 0 ? QStringLiteral("%1 MB (empty window)").arg(emptyPeakMB, 0, 'f', 1) : QStringLiteral("—"),
            emptyPeakMB > 0 && peak > 0 ? QStringLiteral("%1×").arg(peak / emptyPeakMB, 0, 'f', 2)
                                        : QStringLiteral("—"),
            QStringLiteral("≤ %1 MB").arg(kLectureMemoryTargetMB),
            peaks.size() == lectureRuns && peak > 0 && peak <= kLectureMemoryTargetMB};
    }

    // The full-screen page on large windows, paged through with the Right key: at a
    // held key's repeat rate, and as fast as the event loop takes the keys.
    struct FullScreenRun
    {
        const char *size;
        int keyIntervalMs;
    };
    // Each size is tried at both paces. An interval of 33 ms is about 30 keys a second; 0 stands
    // for no pause between keys and is worded separately in pace below.
    const FullScreenRun fullScreenRuns[] = {{"1920x1080", 33}, {"1920x1080", 0}, {"2560x1440", 33}, {"2560x1440", 0}};
    for (const FullScreenRun &run : fullScreenRuns) {
        if (startupOnly)
            break;
        auto probeEnv = bench::loginEnvironment(server, env);
        QList<double> peaks;
        QString reading;
        for (int i = 0; probeEnv && i < lectureRuns; ++i) {
            probeEnv->insert(QStringLiteral("TESSARY_BENCH_LECTURE_URL"),
                             server.ossUrl() + devserver::DevServer::longDocumentPath());
            // Same limit of ten minutes as for the panes: at 33 ms a key, 300 pages take about 10
            // s of key presses alone, and loading and drawing come on top.
            const Child c = runChild(dir + QStringLiteral("client_probe"),
                                     {QStringLiteral("fullscreen"), QString::fromLatin1(run.size),
                                      QStringLiteral("--key-interval-ms"), QString::number(run.keyIntervalMs)},
                                     *probeEnv, 600000);
            const auto peak = field(c.output, QStringLiteral("memory"), QStringLiteral("hwm_kib"));
            const auto pages = field(c.output, QStringLiteral("fullscreen"), QStringLiteral("pages"));
            const auto last = field(c.output, QStringLiteral("fullscreen"), QStringLiteral("last"));
            // Same rule as for the panes: a peak is kept just when the last page reported equals
            // the page count, so dropped or unfinished paging cannot pass as a low figure.
            if (c.ok && peak && pages && last && *last == *pages)
                peaks << *peak * 1024 / 1e6;
            reading = lineOf(c.output, QStringLiteral("fullscreen ")) + QStringLiteral("; at the end ")
                + lineOf(c.output, QStringLiteral("memory "));
        }
        const double peak = median(peaks);
        const QString pace = run.keyIntervalMs > 0 ? QStringLiteral("a key every %1 ms").arg(run.keyIntervalMs)
                                                   : QStringLiteral("keys as fast as they are taken");
        std::printf(
            "memory after paging through the lecture full screen, window %s, %s, %d run(s): peak %.1f MB (%s)\n",
            run.size, qPrintable(pace), lectureRuns, peak,
            qPrintable(reading.isEmpty() ? QStringLiteral("not read") : reading));
        std::fflush(stdout);
        // The sizes and the pace are part of the row's name because the four runs share one target
        // and would otherwise be indistinguishable in the table.
        rows << Row{QStringLiteral("Peak memory after paging through the 300-page lecture on the full-screen page, "
                                   "window %1, %2 (median of %3)")
                        .arg(QString::fromLatin1(run.size), pace)
                        .arg(lectureRuns),
                    peaks.isEmpty() ? QStringLiteral("not measured") : QStringLiteral("%1 MB").arg(peak, 0, 'f', 1),
                    emptyPeakMB > 0 ? QStringLiteral("%1 MB (empty window)").arg(emptyPeakMB, 0, 'f', 1)
                                    : QStringLiteral("—"),
                    emptyPeakMB > 0 && peak > 0 ? QStringLiteral("%1×").arg(peak / emptyPeakMB, 0, 'f', 2)
                                                : QStringLiteral("—"),
                    QStringLiteral("≤ %1 MB").arg(kLectureMemoryTargetMB),
                    peaks.size() == lectureRuns && peak > 0 && peak <= kLectureMemoryTargetMB};
    }

    // The table waits until the end so that its rows stand together, apart from the progress lines
    // printed by each section.
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const Row &r : rows) {
        printRow(r);
        allMet = allMet && r.met;
    }
    std::fflush(stdout);
    // A missed target changes the exit code under --check alone; without it the program reports
    // the misses in the table and still returns 0.
    return check && !allMet ? 1 : 0;
}
