#pragma once
// Shared set-up of the documents tests: the development backend in-process with a
// logged-in student, short delays, the toasts shown and the requests the server saw.
#include "../support/test_util.h"
#include "common/json.h"
#include "devserver/dev_server.h"
#include "support/faults.h"
#include "support/qstring_print.h"
#include "toolkit/timings.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class LecturePage;
class QWidget;

namespace documents_test {

struct DocumentsTest : ::testing::Test
{
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    std::unique_ptr<devserver::DevServer> server;
    // The viewer's two cache folders live here, never in the user's documents folder.
    QTemporaryDir documents;
    QStringList toasts;
    std::unique_ptr<QObject> toastContext;

    void SetUp() override;
    void TearDown() override;

    // Requests the server received for one path (query left off), in arrival order.
    QList<devserver::RecordedRequest> requestsTo(const QString &path) const;
    QList<devserver::RecordedRequest> lectureListRequests() const
    {
        return requestsTo(QStringLiteral("/student/lecture/lecture"));
    }
    QList<devserver::RecordedRequest> bookListRequests() const
    {
        return requestsTo(QStringLiteral("/student/book/book"));
    }
    QList<devserver::RecordedRequest> directoryRequests() const;

    // A click in the middle of `widget` (or at `at` inside it), as a person makes it.
    static void click(QWidget *widget, std::optional<QPoint> at = std::nullopt);

    // Shows a lecture screen of `size`; with `waitForList`, until its list has come:
    // the pager's first load and the one that its new total brings.
    std::unique_ptr<LecturePage> openLecturePage(QSize size = {1440, 820}, bool waitForList = true) const;
};

// Types `text` into a focused field key by key (QTest::keyClicks takes ASCII only).
void typeText(QWidget *field, const QString &text);

} // namespace documents_test
