#pragma once
// The student tools against the in-process development backend: a logged-in
// student, pages opened as routes of a small host window, toasts recorded.
#include "../support/harness.h"
#include "../support/test_util.h"
#include "common/json.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <devserver/dev_server.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Logs in as seeded student `index` through the client's own requests and stores
// the record with `workContent`.
void logInAsStudent(devserver::DevServer &server, int index, std::optional<QString> workContent);

class ToolsTest : public ::testing::Test
{
protected:
    static constexpr int kRetryMs = 60;

    void SetUp() override;
    void TearDown() override;

    // Logs in as seeded student `index` through the client's own requests and
    // stores the record with `workContent`.
    void loginAs(int index, std::optional<QString> workContent = std::nullopt);
    // Opens a page as the top route of the host window and lets it settle.
    template <typename Page>
    Page *open()
    {
        return static_cast<Page *>(openRoute([] { return new Page; }));
    }
    QWidget *openRoute(std::function<QWidget *()> builder);

    // A click at the middle of `widget` (it must be on screen).
    static void click(QWidget *widget);
    // The widget of that object name under `root`, visible to the user.
    template <typename T = QWidget>
    static T *shown(QWidget *root, const QString &name)
    {
        T *w = root ? root->findChild<T *>(name) : nullptr;
        return w && w->isVisible() ? w : nullptr;
    }

    // Requests the backend received at `path`.
    QList<devserver::RecordedRequest> requests(const QString &path) const { return server->requests(path); }
    // The JSON body of a recorded request.
    static json bodyOf(const devserver::RecordedRequest &request);

    TimingsOverride timing; // short delays for the test; the real ones come back after it
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ToastLog> toasts;
};
