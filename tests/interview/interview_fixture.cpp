/*
 * Builds the surroundings of a live interview for each test and offers a bare socket endpoint
 * beside the development backend. SetUp starts the backend, shortens the periods, stores a login
 * record and puts a HomePage route into a prepared window; TearDown resets the program before it
 * destroys that window. Tests then take the controller from logic() and either join with a code
 * the backend issued or redirect the dialogue settings to a RawServer through useEndpoint().
 * RawServer gathers the text of its clients in one list, while sending and closing act on the
 * latest connection.
 */
#include "interview_fixture.h"

#include "app/app_window.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/websocket_service.h"
#include "component/lottery/simple_roulette.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QLabel>

RawServer::RawServer() : m_server(QStringLiteral("raw"), QWebSocketServer::NonSecureMode)
{
    // Port 0 makes the system pick a free port, so port() gives a usable number only after this
    // call.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        // Several connections may be pending by the time the slot runs, so the loop drains them;
        // the last one taken becomes m_client.
        while (QWebSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            m_client = socket;
            m_lastUrl = socket->requestUrl().toString(QUrl::FullyEncoded);
            connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &t) { m_received << t; });
        }
    });
}

bool RawServer::waitClient(int timeoutMs)
{
    return waitUntil([this] { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }, timeoutMs);
}

void RawServer::sendText(const QString &text)
{
    if (m_client)
        m_client->sendTextMessage(text);
}

void RawServer::closeClient()
{
    if (m_client)
        m_client->close();
}

void InterviewTest::SetUp()
{
    ASSERT_TRUE(server.start());
    ::useBackend(server);
    timing->interview.tickMs = kTickMs;
    timing->interview.heartbeatMs = kHeartbeatMs;
    timing->interview.drawMs = kDrawMs;
    timing->http.expiredLoginMs = kExpiredMs;

    LoginData record;
    record.token = QStringLiteral("tok-1");
    record.user = QStringLiteral("张三");
    record.id = 42;
    record.classId = kClassId;
    record.examCode = QStringLiteral("13800001111");
    record.setExpiryToTomorrow();
    run(record.save());

    window = std::make_unique<AppWindow>();
    window->prepare(QSize(1600, 900));
    window->show();
    // A plain label under the route's name is enough, because the tests look at the route name and
    // never at a login form.
    Navigator::instance().registerNamed(QStringLiteral("LoginPage"), [] {
        auto *page = new QLabel(QStringLiteral("登录"));
        page->setObjectName(QStringLiteral("LoginPage"));
        return page;
    });
    Navigator::instance().push([] { return new QWidget; }, RouteOptions{QStringLiteral("HomePage")});
}

void InterviewTest::TearDown()
{
    resetProgram();
    window.reset();
    LoginData::clear();
}

void InterviewTest::useEndpoint(const QString &wsUrl, const QString &port)
{
    ConfigUtil::wsUrl = wsUrl;
    ConfigUtil::wsPort = port;
}

WSLogic *InterviewTest::logic()
{
    return Registry::instance().put<WSLogic>();
}

QString InterviewTest::joinWithIssuedCode(WSLogic *ws)
{
    const QString code = server.issueLoginCode();
    ws->code = code;
    run(ws->connectStudent(code));
    EXPECT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }));
    return code;
}

QString InterviewTest::refusedPort()
{
    return QString::number(refusedLocalPort());
}

QList<json> studentMessages(const devserver::DevServer &server)
{
    return server.receivedMessages(false);
}
