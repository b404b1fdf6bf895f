#include "test_util.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>

namespace {
QMutex mutex;
QStringList captured;
int depth = 0;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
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
        captured.clear();
        previous = qInstallMessageHandler(handler);
    }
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
    return captured;
}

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
    captured.clear();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    }
}

quint16 refusedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
