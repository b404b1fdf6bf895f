#include "documents_fixture.h"

#include "api/user_api.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/lecture/view.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "component/pagination/logic.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "gui/toast.h"
#include "toolkit/registry.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace documents_test {

void DocumentsTest::SetUp()
{
    server = std::make_unique<devserver::DevServer>();
    ASSERT_TRUE(server->start());
    ConfigUtil::fullUrl = server->origin();
    ConfigUtil::ossUrl = server->ossUrl();
    ASSERT_TRUE(documents.isValid());
    PdfFileCache::setDocumentsFolder(documents.path());
    timing->viewer.exitRestoreMs = 20;
    Registry::instance().clear();

    // Log in as the first seeded student, as the login screen would.
    const json captcha = run(UserApi::captcha());
    const QString captchaId = qstr(captcha.at("captchaId").get<std::string>());
    const devserver::SeededStudent student = devserver::DevServer::students().first();
    const json answer = run(UserApi::login(json{{"password", sstr(student.password)},
                                                {"captcha", sstr(server->captchaCode(captchaId))},
                                                {"captchaId", sstr(captchaId)}}));
    LoginData record;
    record.token = qstr(answer.at("token").get<std::string>());
    record.user = student.userName;
    record.examCode = student.phone;
    record.setExpiryToTomorrow();
    run(record.save());
    server->clearRequests();

    toastContext = std::make_unique<QObject>();
    QObject::connect(&Toast::instance(), &Toast::shown, toastContext.get(), [this](const QString &t) { toasts << t; });
}

void DocumentsTest::TearDown()
{
    Registry::instance().clear();
    Toast::instance().closeAll();
    toastContext.reset();
    QCoreApplication::processEvents();
    // A plain processEvents() can leave deleteLater() objects waiting, so their deletion events
    // are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No document load may outlive its test (it would write into the next one's folder).
    EXPECT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }, "every document load to end", 10000));
    PdfFileCache::setDocumentsFolder({});
    LoginData::clear();
}

QList<devserver::RecordedRequest> DocumentsTest::requestsTo(const QString &path) const
{
    return server->requests(path);
}

QList<devserver::RecordedRequest> DocumentsTest::directoryRequests() const
{
    // The lecture id is the last part of the path (".../directory/4"), so an exact match as in
    // requestsTo() would find one lecture's requests; the prefix takes them all.
    QList<devserver::RecordedRequest> out;
    for (const devserver::RecordedRequest &r : server->requests())
        if (r.path.startsWith(QStringLiteral("/admin/lecture/directory/")))
            out << r;
    return out;
}

void DocumentsTest::click(QWidget *widget, std::optional<QPoint> at)
{
    ASSERT_NE(widget, nullptr);
    // A widget that a layout took while its parent was on screen shows one event later.
    const QPointer<QWidget> target(widget);
    ASSERT_TRUE(waitUntil([&] { return target && target->isVisible(); }, "the widget to click on screen"))
        << widget->objectName().toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, at.value_or(target->rect().center()));
}

std::unique_ptr<LecturePage> DocumentsTest::openLecturePage(QSize size, bool waitForList) const
{
    auto page = std::make_unique<LecturePage>();
    page->resize(size);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_NE(page->logic(), nullptr);
    if (waitForList && page->logic()) {
        // Both conditions are needed: the count is met before the second answer arrives, and
        // loading may pause between the two requests. The count covers the whole log, so requests
        // from an earlier page in the same test would count too.
        EXPECT_TRUE(waitUntil([&] { return lectureListRequests().size() >= 2 && !page->logic()->isLoading(); },
                              "the lecture list and its reload"));
    }
    return page;
}

void typeText(QWidget *field, const QString &text)
{
    // The character travels as the event's text with an unknown key code, which lets Chinese text
    // through; the event goes straight to `field`.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace documents_test
