/*
 * Gives tests their console capture, and waits that turn the event loop until a condition holds or
 * the time is up. Living captures share one message handler and one list of lines under a mutex,
 * each remembering where its own part starts. The waits return their failure as a result for the
 * caller to assert or branch on, while a timed-out run() ends in an exception, having no value to
 * return.
 */
#include "test_util.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <cstdio>
#include <stdexcept>

namespace {
QMutex mutex;
QStringList captured;
// Counts the living captures: the handler goes in with the first and comes out with the last.
int depth = 0;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // Held only for the append, so the earlier handler runs without the lock.
        QMutexLocker lock(&mutex);
        captured << message;
    }
    if (previous)
        previous(type, context, message);
}
} // namespace

ConsoleCapture::ConsoleCapture()
{
    QMutexLocker lock(&mutex);
    if (depth++ == 0) {
        // Only the outermost capture may empty the list, since a nested one would spoil the start
        // index of those around it. If the outer starts at 0 and three lines follow, a nested one
        // starts at 3.
        captured.clear();
        previous = qInstallMessageHandler(handler);
    }
    m_start = captured.size();
}

ConsoleCapture::~ConsoleCapture()
{
    QMutexLocker lock(&mutex);
    if (--depth == 0)
        qInstallMessageHandler(previous);
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&mutex);
    return captured.mid(m_start);
}

// Takes no lock itself: lines() locks the mutex, which is not recursive, and returns a copy.
QStringList ConsoleCapture::matching(const QString &part) const
{
    QStringList result;
    for (const QString &line : lines())
        if (line.contains(part))
            result << line;
    return result;
}

void ConsoleCapture::clear()
{
    QMutexLocker lock(&mutex);
    // Moves this capture's start only; the lines stay for an outer capture.
    m_start = captured.size();
}

namespace {
QString place(const std::source_location &where)
{
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(where.file_name())).arg(where.line());
}

QString named(std::string_view what)
{
    // A string_view need not end in a zero byte, so its size goes along.
    return what.empty() ? QStringLiteral("the condition") : QString::fromUtf8(what.data(), qsizetype(what.size()));
}

// One step of the event loop; short, so a wait notices its state soon after it comes.
void step()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents returns at once when nothing is pending; the sleep keeps a wait from spinning.
    QTest::qSleep(1);
}
} // namespace

WaitResult waitUntil(const std::function<bool()> &condition, std::string_view what, int timeoutMs,
                     std::source_location where)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            // A last look before failing, as the condition may itself run the event loop and use
            // up the time left.
            if (condition())
                break;
            const QString text = QStringLiteral("timed out after %1 ms waiting for %2 (%3)")
                                     .arg(timeoutMs)
                                     .arg(named(what), place(where));
            // Printed too, because a caller that only branches on the result would lose the
            // message.
            std::fprintf(stderr, "%s\n", qPrintable(text));
            return WaitResult(::testing::AssertionFailure() << text.toStdString());
        }
        step();
    }
    return WaitResult(::testing::AssertionSuccess());
}

WaitResult waitUntil(const std::function<bool()> &condition, int timeoutMs, std::source_location where)
{
    return waitUntil(condition, {}, timeoutMs, where);
}

WaitResult expectQuiet(std::string_view what, const std::function<bool()> &happened, int ms, std::source_location where)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (happened && happened()) {
            const QString text = QStringLiteral("%1 happened after %2 ms of a quiet period (%3)")
                                     .arg(named(what))
                                     .arg(timer.elapsed())
                                     .arg(place(where));
            return WaitResult(::testing::AssertionFailure() << text.toStdString());
        }
        step();
    } while (timer.elapsed() < ms);
    // The last step may have brought the event after the check in the loop.
    if (happened && happened())
        return WaitResult(
            ::testing::AssertionFailure()
            << QStringLiteral("%1 happened in a quiet period (%2)").arg(named(what), place(where)).toStdString());
    return WaitResult(::testing::AssertionSuccess());
}

namespace test_util_detail {
void runTimedOut(std::string_view what, int timeoutMs, const std::source_location &where)
{
    const QString text =
        QStringLiteral("run() timed out after %1 ms waiting for %2 (%3)").arg(timeoutMs).arg(named(what), place(where));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    throw std::runtime_error(text.toStdString());
}
} // namespace test_util_detail

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    }
}

void flushLayouts()
{
    // Each round may post the next pass of a chain; a handful ends every chain here.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

quint16 refusedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
