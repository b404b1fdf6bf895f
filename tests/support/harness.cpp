/*
 * Points the client's settings at a development backend and puts the program's shared state back
 * between tests. Pages go before the session, controllers and services they may still use while
 * closing.
 */
#include "harness.h"

#include "app/home/home_session.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "common/config_util.h"
#include "common/websocket_service.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "state.h"
#include "toolkit/registry.h"
#ifdef TESSARY_TESTS_WITH_DEVSERVER
#include "devserver/dev_server.h"
#endif

#include <QCoreApplication>
#include <QEvent>

void useBackend(const devserver::DevServer &server)
{
#ifdef TESSARY_TESTS_WITH_DEVSERVER
    ConfigUtil::fullUrl = server.origin();
    ConfigUtil::ossUrl = server.ossUrl();
    ConfigUtil::wsUrl = server.wsUrl();
    ConfigUtil::wsPort = QString::number(server.wsPort());
#else
    // In this build DevServer is only a declared name, so its methods cannot be called.
    Q_UNUSED(server);
#endif
}

void resetProgram()
{
    Navigator::instance().reset();
    // Runs pending deleteLater calls now, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HomeSession::end();
    Registry::instance().clear();
    Toast::instance().closeAll();
    WebSocketService::resetInstance();
    Countdown::resetInstance();
    AppState &state = appState();
    state.waterMark.set(true);
    state.sidebarExpanded.set(true);
    state.sidebarShow.set(true);
    // A second pass, for deletions posted by the steps since the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ToastLog::ToastLog()
{
    connect(&Toast::instance(), &Toast::shown, this, [this](const QString &text, Toast::Kind) { m_texts << text; });
}
