#pragma once
// A live interview against the in-process development backend, with short
// periods: a main window with the route stack, a stored login record, fresh
// shared channel and countdown instances for every test.
#include "../support/harness.h"
#include "../support/test_util.h"
#include "common/json.h"
#include "devserver/dev_server.h"

#include <QPointer>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>
#include <memory>

#include "app/app_window.h"
#include "toolkit/timings.h"
class WSLogic;

// A bare WebSocket endpoint for frames the backend never sends (plain text,
// binary, malformed JSON). It accepts every connection.
class RawServer : public QObject
{
public:
    RawServer();
    QString wsUrl() const { return QStringLiteral("ws://127.0.0.1"); }
    QString port() const { return QString::number(m_server.serverPort()); }
    bool waitClient(int timeoutMs = 3000);
    QWebSocket *client() const { return m_client; }
    QStringList received() const { return m_received; }
    QString lastRequestUrl() const { return m_lastUrl; }
    void sendText(const QString &text);
    void closeClient();

private:
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
    QStringList m_received;
    QString m_lastUrl;
};

class InterviewTest : public ::testing::Test
{
protected:
    static constexpr int kTickMs = 40;
    static constexpr int kHeartbeatMs = 120;
    static constexpr int kDrawMs = 60;
    static constexpr int kExpiredMs = 80;
    static constexpr qint64 kClassId = 7;

    void SetUp() override;
    void TearDown() override;

    // Points the dialogue settings at a raw endpoint instead of the backend.
    void useEndpoint(const QString &wsUrl, const QString &port);
    // Registers the interview controller as the screen does.
    WSLogic *logic();
    // Joins with a code the teacher issued and waits until the teacher's status has arrived.
    QString joinWithIssuedCode(WSLogic *ws);
    // A port on loopback where nothing listens.
    static QString refusedPort();

    TimingsOverride timing; // short delays for the test; the real ones come back after it
    devserver::DevServer server;
    std::unique_ptr<AppWindow> window;
};

// The student messages the backend received, heartbeats left out.
QList<json> studentMessages(const devserver::DevServer &server);
