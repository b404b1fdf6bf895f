#pragma once
// The development backend started in-process, with the client's settings pointed
// at it, and a real main window with the program's routes.
#include "app/app_window.h"
#include "devserver/dev_server.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

class BackendFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the program as start-up does: the window and the launch screen.
    void openApp(const QSize &size = {1600, 900});
    // A login by HTTP with the first seeded student; stores the record as the
    // login screen would. Returns the token.
    QString loginDirectly(int student = 0);
    // Logged in directly, the program opened on its home frame, the window exposed
    // and active (fatal failures when not).
    void openHome();
    // Opens the sidebar entry that reads `label`, as Enter on it does.
    void openEntry(const QString &label);
    // The widget of that object name on the top route, or null.
    template <typename T = QWidget>
    T *top(const QString &objectName) const;
    QString topRoute() const;
    // The visible widget of that object name on the top route, or null.
    QWidget *shown(const QString &name) const;
    // Joined to the interview: connected, and the backend counts the student in (it
    // sends to joined students only).
    bool studentJoined() const;

    devserver::DevServer server;
    std::unique_ptr<AppWindow> window;
    QStringList toasts;
};

#include "gui/navigator.h"

template <typename T>
T *BackendFixture::top(const QString &objectName) const
{
    QWidget *content = Navigator::instance().topContent();
    if (!content)
        return nullptr;
    if (content->objectName() == objectName)
        return qobject_cast<T *>(content);
    return content->findChild<T *>(objectName);
}
