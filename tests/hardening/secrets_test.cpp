// Secrets never leave: a whole session (login on the real screen, both question
// banks, a document downloaded and reopened from its encrypted copy, a live interview, the log-out and an expired login) against the backend,
// with every console line and everything written to stdout and stderr searched for
// the password, the token, K1, K2, the text key and the document key in any of the
// forms a careless line would print. The protected store holds the token and K2;
// the preference store never does.
#include "../support/own_keychain.h"
#include "../support/steady.h"
#include "../support/viewer_page.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/login/logic.h"
#include "common/app_data.h"
#include "common/encr_util.h"
#include "common/preference_store.h"
#include "common/websocket_service.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "deploy_settings.h"
#include "hardening_fixture.h"
#include "secret_forms.h"
#include "toolkit/registry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

struct SecretsTest : HardeningTest
{
    void TearDown() override
    {
        HardeningTest::TearDown();
        resetInterview();
    }

    void type(const QString &objectName, const QString &text)
    {
        auto *edit = top<QLineEdit>(objectName);
        ASSERT_NE(edit, nullptr) << objectName.toStdString();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void loginOnTheScreen(const QString &password)
    {
        openApp();
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 15000));
        auto *logic = Registry::instance().find<LoginLogic>();
        ASSERT_NE(logic, nullptr);
        ASSERT_TRUE(waitUntil([&] { return server.requests(QStringLiteral("/base/captcha")).size() >= 2; }));
        // Both captchas come back; the one shown last is the one to answer.
        ASSERT_TRUE(waitSteady([logic] { return logic->captchaId.get(); }, 150, "the captcha shown to settle"));
        type(QStringLiteral("password"), password);
        type(QStringLiteral("captcha"), server.captchaCode(logic->captchaId.get()));
        QTest::mouseClick(top<QPushButton>(QStringLiteral("login")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 15000));
    }

    void useBothBanks()
    {
        auto *ai = Registry::instance().put<AISubjectLogic>();
        ASSERT_TRUE(waitUntil([&] { return !ai->subjects.isEmpty() && !ai->isLoading.get(); }, 15000));
        ai->switchType(AISubjectLogic::kMajorType);
        ASSERT_TRUE(waitUntil([&] { return !ai->isLoading.get() && !ai->subjects.isEmpty(); }, 15000));
        auto *categorised = Registry::instance().put<SelfResearchLogic>();
        ASSERT_TRUE(waitUntil([&] { return !categorised->currentSubjects().isEmpty(); }, 15000));
        run(categorised->rateSubject(categorised->currentSubjects().first().id, 4));
    }

    // Picks a lecture, opens its first document (downloaded, both copies written),
    // then opens it again from its encrypted copy alone (the document cipher).
    void readADocument()
    {
        auto *lecture = Registry::instance().put<LectureLogic>();
        lecture->find(15, 1);
        ASSERT_TRUE(waitUntil([&] { return !lecture->isLoading.get() && !lecture->lectures.isEmpty(); }, 15000));
        run(lecture->loadDirectoryTree(jsonDisplay(lecture->lectures.at(0).at("id"))));
        const DirectoryNodePtr file = lecture->firstFileNode();
        ASSERT_TRUE(file);
        for (int pass = 0; pass < 2; ++pass) {
            CommonPdfViewer *viewer = pushViewerPage(lecture->pdfUrl);
            lecture->pdfUrl = QString();
            lecture->updateSelectedFile(file);
            ASSERT_TRUE(waitDocumentShown(viewer, lecture->pdfUrl(), 15000));
            Navigator::instance().pop(); // the working copy goes with the pane
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }));
            QFile::remove(PdfFileCache::_getDecryptedFilePath(lecture->pdfUrl()));
        }
        EXPECT_EQ(server.requests(QStringLiteral("/oss/") + *file->filePath).size(), 1)
            << "the second pass read the encrypted copy";
    }

    void runAnInterview()
    {
        timing->interview.heartbeatMs = 100;
        WSLogic *ws = Registry::instance().put<WSLogic>();
        const QString code = server.issueLoginCode();
        ws->code = code;
        run(ws->connectStudent(code));
        ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }));
        server.sendQuestions(json::array({{{"title", "请谈谈你的优势"}}}));
        server.offerUnits(json::array({{{"id", 5}, {"name", "应急应变"}}}));
        server.timer(QStringLiteral("start"));
        ASSERT_TRUE(waitUntil([ws] { return ws->units.size() == 1; }));
        ws->sendStudentSelect(5);
        ASSERT_TRUE(waitUntil([&] { return server.heartbeatCount() >= 1 && !server.receivedMessages().isEmpty(); }));
        server.timer(QStringLiteral("stop"));
        ws->disconnect();
        ASSERT_TRUE(waitUntil([&] { return server.joinedStudents() == 0; }, "the backend to see the student leave"));
    }
};

} // namespace

TEST_F(SecretsTest, NoSecretReachesAnyOutputAndOnlyTheProtectedStoreHoldsThem)
{
    const QString password = devserver::DevServer::students().first().password;
    OutputCapture output; // stdout and stderr of the whole process
    ConsoleCapture console;

    loginOnTheScreen(password);
    ASSERT_FALSE(HasFatalFailure());
    useBothBanks();
    ASSERT_FALSE(HasFatalFailure());
    readADocument();
    ASSERT_FALSE(HasFatalFailure());
    runAnInterview();
    ASSERT_FALSE(HasFatalFailure());

    // The protected store holds the token and K2 ...
    const QString token = keyring->entries.value(LoginData::kSecretKey);
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(keyring->entries.value(EncryptionUtil::kCachedK2Key), server.serverKey());
    EXPECT_TRUE(LoginData::readStored().token.isEmpty()) << "the stored text carries an empty token";

    // ... and the preference store none of the secrets, in its values or its file.
    const QString k2 = server.serverKey();
    const QByteArray k1 = decodeBase64Strict(deploy::kClientKey);
    const QByteArray textKey = EncryptionUtil::combineKey(QString::fromLatin1(deploy::kClientKey), k2);
    QList<Secret> secrets{
        Secret::text("password", password),
        Secret::text("token", token),
        Secret::bytes("K1", k1),
        Secret::bytes("K2", decodeBase64Strict(k2.toLatin1())),
        Secret::bytes("text key", textKey),
        Secret::bytes("document key", decodeBase64Strict(deploy::kDocumentKey)),
        Secret::bytes("document counter block", decodeBase64Strict(deploy::kDocumentIv)),
    };
    // The preference store writes its file a moment after a change: now.
    PreferenceStore::instance().flush();
    QSettings settings(PreferenceStore::instance().fileName(), QSettings::IniFormat);
    QStringList values;
    for (const QString &key : settings.allKeys())
        values << key + QLatin1Char('=') + settings.value(key).toString();
    QFile file(PreferenceStore::instance().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString fileText = QString::fromUtf8(file.readAll());
    for (const Secret &secret : secrets) {
        EXPECT_EQ(secret.foundIn(values.join(QLatin1Char('\n'))), QString())
            << secret.name << " in the preference values";
        EXPECT_EQ(secret.foundIn(fileText), QString()) << secret.name << " in the preference file";
    }

    // The log-out and an expired login print their own lines too.
    Registry::instance().put<LoginLogic>()->logout(); // the registered one, or a new one
    ASSERT_TRUE(waitUntil([] { return LoginData::readStored().user.isEmpty(); }, "the log-out's save"));
    run(LoginData::easySave([&](LoginData &r) { r.token = token; }));
    server.expireTokens();
    auto *ai = Registry::instance().find<AISubjectLogic>();
    run(ai->loadSubjects());
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }));

    const QString printed = output.finish();
    const QString lines = console.all();
    ASSERT_TRUE(lines.contains(QStringLiteral("Request [POST] => PATH: /base/student/login")));
    ASSERT_TRUE(lines.contains(QStringLiteral("Fetching K2 from server")));
    ASSERT_TRUE(lines.contains(QStringLiteral("send message: ")));
    ASSERT_TRUE(lines.contains(QStringLiteral("Login data cleared.")));
    ASSERT_TRUE(printed.contains(QStringLiteral("Fetching K2 from server"))) << "the process output was captured";
    for (const Secret &secret : secrets) {
        EXPECT_EQ(secret.foundIn(lines), QString()) << secret.name << " on a console line";
        EXPECT_EQ(secret.foundIn(printed), QString()) << secret.name << " in the process output";
    }
}

// The same with the operating system's keyring (the test command runs the suite in
// a private session with an unlocked keyring): the entries are really there.
TEST_F(SecretsTest, TheKeyringItselfHoldsTheTokenAndK2)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus";
    SecretStore::instance().setBackend(ownKeychain(5000));
    const QString token = loginDirectly();
    run(EncryptionUtil::instance().getK2());
    ASSERT_TRUE(SecretStore::instance().serviceAvailable());

    const auto direct = ownKeychain(5000); // straight to the service, past the store's mirror
    // The store does not wait for its keyring writes.
    ASSERT_TRUE(waitKeyringHolds(*direct, LoginData::kSecretKey, token, "the token in the keyring"));
    ASSERT_TRUE(waitKeyringHolds(*direct, EncryptionUtil::kCachedK2Key, server.serverKey(), "K2 in the keyring"));
    const SecretResult storedToken = run(direct->read(LoginData::kSecretKey));
    const SecretResult storedK2 = run(direct->read(EncryptionUtil::kCachedK2Key));
    ASSERT_TRUE(storedToken.answered) << storedToken.error.toStdString();
    EXPECT_EQ(storedToken.value, std::optional(token));
    EXPECT_EQ(storedK2.value, std::optional(server.serverKey()));
    QFile file(PreferenceStore::instance().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray prefs = file.readAll();
    EXPECT_FALSE(prefs.contains(token.toUtf8()));
    EXPECT_FALSE(prefs.contains(server.serverKey().toUtf8()));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
}
