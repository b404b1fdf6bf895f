#pragma once
// Document viewers against the in-process development backend, with the documents
// folder in a scratch directory, short delays and a navigator host on screen.
#include "../support/test_util.h"
#include "../support/viewer_page.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "devserver/dev_server.h"
#include "support/file_size_limit.h"
#include "support/qstring_print.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace viewer_test {

class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString urlOf(const QString &path) const { return server.ossUrl() + path; }
    // The object-store path as the server records it.
    static QString serverPath(const QString &path) { return QStringLiteral("/oss/") + path; }
    int requestsFor(const QString &path) const { return int(server.requests(serverPath(path)).size()); }

    // Waits until the viewer has no load running and none runs at all.
    bool waitIdle(CommonPdfViewer *viewer, int timeoutMs = 10000);
    // Waits until no document load runs any more (those of a viewer just closed too).
    static bool waitLoadsEnded();

    QString plainCopy(const QString &url) const;
    QString encryptedCopy(const QString &url) const;
    // Every file under the two cache folders (temporary files included).
    QStringList cacheFiles() const;
    // The document as the server sends it.
    QByteArray served(const QString &path);
    // The text of the error dialog on show, or "" when there is none.
    QString dialogText() const;
    void closeDialogs();
    // Removes the top route and lets what it held go at once.
    static void popRoute();
    // Stores a login record of student `id` (the reading positions are kept per student).
    static void signIn(qint64 id);
    // Sets a file's modification time `days` days back.
    static void ageFile(const QString &path, double days);

    TimingsOverride timing; // short delays for the test; the real ones come back after it
    devserver::DevServer server;
    QTemporaryDir documents;
    std::unique_ptr<QWidget> host;
    Observable<QString> url;
};

} // namespace viewer_test
