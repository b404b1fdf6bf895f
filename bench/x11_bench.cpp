// The client measured from outside, in a real X11 window: the times are taken from
// the frames the window pushes to the X server (XDamage), with the input sent by
// XTest on the same clock, not from the program's own timers.
//
//   x11_bench [--runs N] [--check]     (under an X server: scripts/bench runs it on Xvfb)
//
// - Start-up: from just before the process is started to the first frame its window
//   pushes. The client (its own main(), no stored login) against a window of the same
//   size with one line of Chinese text (startup_empty --label).
// - Login: on the login screen, its fields filled (bench/login_fill.cpp), the pointer
//   is moved onto 登入 and, once the window is still, pressed and released; the time
//   runs to the first frame pushed that covers the whole window (the home frame; the
//   window must then be still within 30 s, or the turn does not count). The anchor
//   (login_anchor) is a bare window of the same size whose button sends the same login
//   request and then draws the sidebar's entries, the landing-card pictures from
//   memory and the watermark, timed the same way.
// Client and anchor take turns, the order changing every turn. The development backend
// runs in this process; each client gets fresh configuration folders.
// For looking into a figure: X11_BENCH_VERBOSE=1 passes the clients' console on and
// lists every frame after a click; X11_BENCH_WRAP="perf record -k CLOCK_MONOTONIC --"
// starts the client of the login turns under that command.
#include "bench_login.h"
#include "devserver/dev_server.h"
#include "probe_util.h"
#include "x_frames.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr double kStartupTarget = 1.2; // client / the window with one line of text
constexpr double kLoginTarget = 1.5;   // client / the bare window with the same login
constexpr int kQuietMs = 500;          // no frame for this long: the window is still
constexpr int kWaitMs = 30000;
constexpr int kNoticesMs = 2500; // a toast's time on screen and its fading

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A program in a window, with its own configuration folders; ended when dropped.
struct Window
{
    QTemporaryDir config;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString output;

    void start(const QString &program, const QStringList &args, QProcessEnvironment env)
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.insert(QString::fromLatin1(name), config.path());
        process->setProcessEnvironment(env);
        // Its console lines go to this one's error stream with --verbose.
        process->setProcessChannelMode(qEnvironmentVariableIsSet("X11_BENCH_VERBOSE") ? QProcess::ForwardedErrorChannel
                                                                                      : QProcess::SeparateChannels);
        QObject::connect(process.get(), &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromLocal8Bit(process->readAllStandardOutput()); });
        process->start(program, args);
    }
    // The line that starts with `start`, waited for (the event loop runs).
    QString waitForLine(const QString &start, int ms)
    {
        QString found;
        bench::pumpUntil(
            [&] {
                for (const QString &l : output.split(QLatin1Char('\n')))
                    if (l.startsWith(start) && output.contains(l + QLatin1Char('\n')))
                        found = l;
                return !found.isEmpty() || process->state() == QProcess::NotRunning;
            },
            ms);
        return found;
    }
    ~Window()
    {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

struct Row
{
    QString measure, figure, anchor, ratio, target;
    bool met = false;
};

} // namespace

int main(int argc, char **argv)
{
    // This process draws no window; the backend draws captchas offscreen.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{message}"));
    const QStringList args = app.arguments();
    const int runs = option(args, QStringLiteral("--runs"), 15);
    const bool check = args.contains(QStringLiteral("--check"));
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    bench::XFrames frames;
    if (display.isEmpty() || !frames.start()) {
        std::fprintf(stderr, "x11_bench: needs an X server with the DAMAGE and XTEST extensions ($DISPLAY)\n");
        return 2;
    }
    devserver::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "x11_bench: the development backend did not start\n");
        return 2;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TESSARY_BENCH_ORIGIN"), server.origin());
    env.remove(QStringLiteral("TESSARY_BENCH_PAINT_TARGET"));
    std::printf("platform: xcb on DISPLAY=%s, frames caught with XDamage, input sent with XTest\n",
                display.constData());
    std::fflush(stdout);
    QList<Row> rows;
    const QString client = dir + QStringLiteral("window_client");

    // Start-up to the first frame pushed.
    QString windowSize = QStringLiteral("1600x900");
    {
        enum Kind { Client, Label };
        QList<double> turn[2];
        auto once = [&](Kind kind) -> double {
            Window w;
            const qint64 started = bench::monotonicNs();
            if (kind == Client)
                w.start(client, {}, env);
            else
                w.start(dir + QStringLiteral("startup_empty"), {windowSize, QStringLiteral("--label")}, env);
            std::optional<bench::XFrames::Event> first;
            bench::pumpUntil([&] { return (first = frames.firstDamageAfter(started)).has_value(); }, kWaitMs);
            if (!first)
                return -1;
            if (kind == Client)
                if (const auto map = frames.firstMapAfter(started))
                    windowSize = QStringLiteral("%1x%2").arg(map->area.width()).arg(map->area.height());
            return (first->ns - started) / 1e6;
        };
        const bool warm = once(Client) > 0 && once(Label) > 0; // not counted: the files come from disk
        for (int i = 0; warm && i < runs; ++i) {
            const Kind order[2][2] = {{Client, Label}, {Label, Client}};
            for (const Kind kind : order[i % 2])
                turn[kind] << once(kind);
        }
        const bench::Spread ratio = bench::ratiosOf(turn[Client], turn[Label]);
        const double c = median(turn[Client]), l = median(turn[Label]);
        std::printf("start-up to the first frame pushed, %d turns: client %.1f ms, window %s with one line of text "
                    "%.1f ms, ratio %s\n",
                    runs, c, qPrintable(windowSize), l, bench::ratioText(ratio).constData());
        std::fflush(stdout);
        const bool complete = !turn[Client].contains(-1) && !turn[Label].contains(-1) && turn[Client].size() == runs;
        rows << Row{QStringLiteral("From outside (XDamage, Xvfb): start-up to the first frame the window pushes "
                                   "(median of %1 turns)")
                        .arg(runs),
                    QStringLiteral("%1 ms").arg(c, 0, 'f', 1),
                    QStringLiteral("%1 ms, window %2 with one line of Chinese text").arg(l, 0, 'f', 1).arg(windowSize),
                    QString::fromUtf8(bench::ratioText(ratio)),
                    QStringLiteral("≤ %1×").arg(kStartupTarget, 0, 'f', 1),
                    complete && ratio.valid() && ratio.median <= kStartupTarget};
    }

    // From the click on 登入 to the home frame pushed.
    {
        const QStringList wh = windowSize.split(QLatin1Char('x'));
        const QSize windowArea(wh.value(0).toInt(), wh.value(1).toInt());
        const devserver::SeededStudent who = devserver::DevServer::students().constFirst();
        QNetworkAccessManager net;
        enum Kind { Client, Anchor };
        QList<double> turn[2];
        QString failure;
        auto once = [&](Kind kind) -> double {
            const QJsonObject captcha = bench::post(net, server.origin() + QStringLiteral("/base/captcha"), {});
            const QString id = captcha.value(QStringLiteral("captchaId")).toString();
            QProcessEnvironment e = env;
            e.insert(QStringLiteral("TESSARY_BENCH_PASSWORD"), who.password);
            e.insert(QStringLiteral("TESSARY_BENCH_CAPTCHA"), server.captchaCode(id));
            e.insert(QStringLiteral("TESSARY_BENCH_CAPTCHA_ID"), id);
            Window w;
            if (kind == Client) {
                // The client asks for its own captcha: it is given the one whose code is known.
                devserver::Fault known;
                known.data = devserver::json::parse(QJsonDocument(captcha).toJson().toStdString());
                known.times = -1; // the login screen may ask more than once
                server.injectFault(QStringLiteral("/base/captcha"), known);
                const QStringList wrap =
                    qEnvironmentVariable("X11_BENCH_WRAP").split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (wrap.isEmpty())
                    w.start(client, {}, e);
                else
                    w.start(wrap.first(), wrap.mid(1) + QStringList{client}, e);
            } else {
                w.start(dir + QStringLiteral("login_anchor"), {windowSize}, e);
            }
            const QStringList button = w.waitForLine(QStringLiteral("login-button "), kWaitMs).split(QLatin1Char(' '));
            if (button.size() != 3) {
                failure = QStringLiteral("no login button: ") + w.output.trimmed();
                return -1;
            }
            // The login screen's notices (toasts of the first start) come and go first.
            bench::pump(kNoticesMs);
            frames.settle(bench::monotonicNs(), kQuietMs, kWaitMs);
            frames.moveTo(button[1].toInt(), button[2].toInt());
            frames.settle(bench::monotonicNs(), kQuietMs, kWaitMs); // the hover's highlight
            const qint64 clicked = frames.click();
            if (qEnvironmentVariableIsSet("X11_BENCH_VERBOSE"))
                std::fprintf(stderr, "clicked at %.6f s\n", clicked / 1e9);
            const qint64 last = frames.settle(clicked, kQuietMs, kWaitMs);
            // The home frame covers the whole window; what comes after it (a notice
            // fading) is not part of it.
            qint64 home = -1;
            for (const auto &f : frames.since(clicked))
                if (home < 0 && f.kind == bench::XFrames::Event::Damage && f.area.size() == windowArea)
                    home = f.ns;
            if (qEnvironmentVariableIsSet("X11_BENCH_VERBOSE"))
                for (const auto &f : frames.since(clicked))
                    std::fprintf(stderr, "  %s %.1f ms %lx %dx%d+%d+%d\n",
                                 f.kind == bench::XFrames::Event::Mapped ? "map" : "damage", (f.ns - clicked) / 1e6,
                                 f.window, f.area.width(), f.area.height(), f.area.x(), f.area.y());
            server.clearFaults();
            if (last < 0 || home < 0 || w.waitForLine(QStringLiteral("home-shown"), 1000).isEmpty()) {
                failure = QStringLiteral("no home frame: ") + w.output.trimmed();
                return -1;
            }
            return (home - clicked) / 1e6;
        };
        const bool warm = once(Client) > 0 && once(Anchor) > 0;
        for (int i = 0; warm && i < runs; ++i) {
            const Kind order[2][2] = {{Client, Anchor}, {Anchor, Client}};
            for (const Kind kind : order[i % 2])
                turn[kind] << once(kind);
        }
        if (!failure.isEmpty())
            std::fprintf(stderr, "x11_bench: %s\n", qPrintable(failure));
        const bench::Spread ratio = bench::ratiosOf(turn[Client], turn[Anchor]);
        const double c = median(turn[Client]), a = median(turn[Anchor]);
        std::printf("click on 登入 to the home frame pushed, %d turns: client %.1f ms, bare "
                    "window %.1f ms, ratio %s\n",
                    runs, c, a, bench::ratioText(ratio).constData());
        std::fflush(stdout);
        const bool complete = warm && !turn[Client].contains(-1) && !turn[Anchor].contains(-1);
        rows << Row{QStringLiteral("From outside (XDamage, Xvfb): from the click on 登入 to the home frame pushed "
                                   "(median of %1 turns)")
                        .arg(runs),
                    QStringLiteral("%1 ms").arg(c, 0, 'f', 1),
                    QStringLiteral("%1 ms (bare window %2: the login request, then the sidebar, the four card "
                                   "pictures from memory and the watermark)")
                        .arg(a, 0, 'f', 1)
                        .arg(windowSize),
                    QString::fromUtf8(bench::ratioText(ratio)),
                    QStringLiteral("≤ %1×").arg(kLoginTarget, 0, 'f', 1),
                    complete && ratio.valid() && ratio.median <= kLoginTarget};
    }

    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const Row &r : rows) {
        const char *met = r.met ? "yes" : "**no**";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(r.measure), qPrintable(r.figure),
                    qPrintable(r.anchor), qPrintable(r.ratio), qPrintable(r.target), met);
        allMet = allMet && r.met;
    }
    std::fflush(stdout);
    return check && !allMet ? 1 : 0;
}
