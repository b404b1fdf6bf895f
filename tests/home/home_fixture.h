#pragma once
// A home frame in a real main window with a stored login record, as after a login.
// Clicks go through the window, so they pass the watermark like a person's do.
#include "../support/stub_http_server.h"
#include "app/app_window.h"
#include "common/app_data.h"
#include "common/screen_adapter.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

class HomePage;
class SidebarRow;
class TabBarLogic;

class HomeFrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a valid login record with these values (token "tok-1").
    static void storeRecord(const QString &user, const QString &examCode, qint64 classId = 7);
    // Removes every route, the window, the controllers and the shared sidebar.
    void closeAll();
    // Opens the home frame the way a login does (replacing the top route) and waits
    // until it is on screen.
    HomePage *openHome();
    // The window's design size; call before openHome().
    void useDesignSize(const ScreenSize &size);

    // The sidebar row whose label reads `name`.
    SidebarRow *row(const QString &name) const;
    void clickRow(const QString &name);
    // A click at the middle of `widget`, sent to the window (hit-tested there).
    void click(QWidget *widget);
    // Waits until the head menu's box has come in (its entrance animation ended).
    static bool waitMenuEntrance(QWidget *menu);
    TabBarLogic *tabs() const;
    QStringList tabNames() const;
    // The title that the current tab's page shows (a placeholder's label, a page's window title).
    QString currentTitle() const;
    QWidget *currentPage() const;

    TimingsOverride timing; // short delays for the test; the real ones come back after it
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<StubHttpServer> server;
    QPointer<HomePage> home;
};
