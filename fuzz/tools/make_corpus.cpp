// Writes the fuzz seed corpora from the development backend's real replies: starts
// it in-process, logs in as the first seeded student, asks the endpoints whose
// replies the client decodes and saves what came back (lists cut to a few
// elements, so seeds stay small). Run again after the backend's shapes change:
//
//   scripts/build fuzz_make_corpus && build/bin/fuzz_make_corpus fuzz/corpus
#include "common/app_data.h"
#include "common/encr_util.h"
#include "devserver/dev_server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <cstdio>

using json = nlohmann::ordered_json;

namespace {

QString g_root;
QNetworkAccessManager *g_net = nullptr;
QString g_origin;
QByteArray g_token;

QByteArray fetch(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {})
{
    QNetworkRequest request(QUrl(g_origin + pathAndQuery));
    request.setRawHeader("X-Token", g_token);
    request.setRawHeader("X-App-Version", "1.3.1");
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = g_net->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply->readAll();
}

json fetchJson(const QByteArray &method, const QString &path, const QByteArray &body = {})
{
    return json::parse(fetch(method, path, body).toStdString());
}

void save(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_root + QLatin1Char('/') + target);
    QFile file(g_root + QLatin1Char('/') + target + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    file.write(bytes);
}

void saveJson(const QString &target, const QString &name, const json &j)
{
    save(target, name, QByteArray::fromStdString(j.dump()));
}

// A string member, or "" when it is missing or null.
std::string textOf(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The reply with its "data.list" (or "data" array) cut to `keep` elements.
json trimmed(json reply, size_t keep)
{
    json *list = nullptr;
    if (reply["data"].is_array())
        list = &reply["data"];
    else if (reply["data"].is_object() && reply["data"].contains("list"))
        list = &reply["data"]["list"];
    if (list && list->size() > keep)
        list->erase(list->begin() + long(keep), list->end());
    return reply;
}

// Logs in as the seeded student `index` (fetching a captcha and reading its code
// from the backend); the whole reply, and the captcha reply it used in `captcha`.
json logIn(const devserver::DevServer &server, int index, json *captcha = nullptr)
{
    const devserver::SeededStudent who = devserver::DevServer::students().value(index);
    const json issued = fetchJson("POST", QStringLiteral("/base/captcha"));
    const QString id = QString::fromStdString(issued["data"]["captchaId"].get<std::string>());
    const json login{{"password", who.password.toStdString()},
                     {"captcha", server.captchaCode(id).toStdString()},
                     {"captchaId", id.toStdString()}};
    if (captcha)
        *captcha = issued;
    return fetchJson("POST", QStringLiteral("/base/student/login"), QByteArray::fromStdString(login.dump()));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the backend draws its captchas and documents
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    devserver::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the development backend did not start\n");
        return 1;
    }
    QNetworkAccessManager net;
    g_net = &net;
    g_origin = server.origin();

    // Log in as the first seeded student.
    const devserver::SeededStudent who = devserver::DevServer::students().value(0);
    const json captcha = fetchJson("POST", QStringLiteral("/base/captcha"));
    const QString captchaId = QString::fromStdString(captcha["data"]["captchaId"].get<std::string>());
    json login{{"password", who.password.toStdString()}, {"captcha", "0000"}, {"captchaId", captchaId.toStdString()}};
    saveJson(QStringLiteral("envelope"), QStringLiteral("login-wrong-captcha.json"),
             fetchJson("POST", QStringLiteral("/base/student/login"), QByteArray::fromStdString(login.dump())));
    json captcha2;
    const json loggedIn = logIn(server, 0, &captcha2);
    saveJson(QStringLiteral("envelope"), QStringLiteral("login.json"), loggedIn);
    g_token = QByteArray::fromStdString(loggedIn["data"]["token"].get<std::string>());

    // The login screen's readers take the replies' data: a captcha, and the logins of
    // a student in a class and of one not yet placed in a class.
    saveJson(QStringLiteral("captcha_reply"), QStringLiteral("captcha.json"), captcha2["data"]);
    saveJson(QStringLiteral("login_reply"), QStringLiteral("login.json"), loggedIn["data"]);
    const json unplaced = logIn(server, 3);
    saveJson(QStringLiteral("login_reply"), QStringLiteral("login-without-class.json"), unplaced["data"]);
    // The student information of both: with a work content and without one.
    saveJson(QStringLiteral("student_info"), QStringLiteral("with-work-content.json"),
             fetchJson("GET", QStringLiteral("/student/info"))["data"]);
    {
        const QByteArray own = g_token;
        g_token = QByteArray::fromStdString(unplaced["data"]["token"].get<std::string>());
        saveJson(QStringLiteral("student_info"), QStringLiteral("without-work-content.json"),
                 fetchJson("GET", QStringLiteral("/student/info"))["data"]);
        g_token = own;
    }
    // The installer address of the version reply, as text.
    save(QStringLiteral("installer_address"), QStringLiteral("published.txt"),
         QByteArray::fromStdString(
             fetchJson("GET", QStringLiteral("/admin/config/version?app=student"))["data"]["app_url_win"]
                 .get<std::string>()));
    // The list screens' pages, cut to two elements.
    const int firstCategory = fetchJson("GET", QStringLiteral("/student/subject/categories"))["data"].at(0).get<int>();
    const QList<QPair<QString, QString>> pages = {
        {QStringLiteral("lectures.json"), QStringLiteral("/student/lecture/lecture?page=1&pageSize=10")},
        {QStringLiteral("books.json"), QStringLiteral("/student/book/book?page=1&pageSize=10")},
        {QStringLiteral("subjects.json"),
         QStringLiteral("/student/subject/list?subject_category=%1&page=1&pageSize=20").arg(firstCategory)},
        {QStringLiteral("ai-subjects.json"), QStringLiteral("/student/subject/ai?type=1&page=1&pageSize=5")},
        {QStringLiteral("empty-search.json"),
         QStringLiteral("/student/lecture/lecture?page=1&pageSize=10&keyword=%E6%97%A0%E6%AD%A4%E8%AE%B2%E4%B9%89")},
    };
    for (const auto &[name, path] : pages)
        saveJson(QStringLiteral("list_page"), name, trimmed(fetchJson("GET", path), 2)["data"]);

    // Envelopes of the endpoints the client reads.
    const QList<QPair<QString, QString>> endpoints = {
        {QStringLiteral("valid-user.json"), QStringLiteral("/jwt/valid_user")},
        {QStringLiteral("student-info.json"), QStringLiteral("/student/info")},
        {QStringLiteral("version.json"), QStringLiteral("/admin/config/version?app=student")},
        {QStringLiteral("proto.json"), QStringLiteral("/admin/config/config/proto")},
        {QStringLiteral("encr.json"), QStringLiteral("/admin/config/config/encr")},
        {QStringLiteral("user-guide.json"), QStringLiteral("/admin/config/config/user_guide")},
        {QStringLiteral("lectures.json"), QStringLiteral("/student/lecture/lecture?page=1&pageSize=10")},
        {QStringLiteral("directory.json"), QStringLiteral("/admin/lecture/directory/1")},
        {QStringLiteral("books.json"), QStringLiteral("/student/book/book?page=1&pageSize=10")},
        {QStringLiteral("categories.json"), QStringLiteral("/student/subject/categories")},
        {QStringLiteral("psyc.json"), QStringLiteral("/student/psyc/pull")},
        {QStringLiteral("ai-bank.json"), QStringLiteral("/student/subject/ai?type=1&page=1&pageSize=3")},
        {QStringLiteral("unknown-lecture.json"), QStringLiteral("/admin/lecture/directory/99999")},
    };
    for (const auto &[name, path] : endpoints)
        saveJson(QStringLiteral("envelope"), name, trimmed(fetchJson("GET", path), 2));

    // Fault replies as the backend scripts them.
    devserver::Fault expired;
    expired.expiredLogin = true;
    server.injectFault(QStringLiteral("/student/info"), expired);
    saveJson(QStringLiteral("envelope"), QStringLiteral("expired.json"),
             fetchJson("GET", QStringLiteral("/student/info")));
    devserver::Fault noMsg;
    noMsg.code = 7;
    noMsg.omitMsg = true;
    server.injectFault(QStringLiteral("/student/info"), noMsg);
    saveJson(QStringLiteral("envelope"), QStringLiteral("error-without-msg.json"),
             fetchJson("GET", QStringLiteral("/student/info")));

    // Question records of both banks, plain and encrypted, and their cipher texts.
    QList<json> subjects;
    for (const QString &path : {QStringLiteral("/student/subject/ai?type=1&pageSize=20"),
                                QStringLiteral("/student/subject/ai?type=2&pageSize=20")}) {
        // (Each reply held in a name: a range over a member of a temporary dangles.)
        const json reply = fetchJson("GET", path);
        for (const json &s : reply["data"]["list"])
            subjects << s;
    }
    const json categories = fetchJson("GET", QStringLiteral("/student/subject/categories"));
    for (int category : categories["data"]) {
        const json reply =
            fetchJson("GET", QStringLiteral("/student/subject/list?subject_category=%1&pageSize=5").arg(category));
        for (const json &s : reply["data"]["list"])
            subjects << s;
    }
    int plain = 0, encrypted = 0, texts = 0;
    for (const json &s : subjects) {
        const bool isEncrypted = !textOf(s, "title_encr").empty() || !textOf(s, "answer_encr").empty();
        int &count = isEncrypted ? encrypted : plain;
        if (count >= 6)
            continue;
        saveJson(QStringLiteral("subject_model"),
                 QStringLiteral("%1-%2.json")
                     .arg(isEncrypted ? QStringLiteral("encrypted") : QStringLiteral("plain"))
                     .arg(count++),
                 s);
        for (const char *key : {"title_encr", "answer_encr"}) {
            const std::string text = textOf(s, key);
            if (!text.empty() && texts < 8)
                save(QStringLiteral("decrypt_aes256"), QStringLiteral("text-%1.txt").arg(texts++),
                     "0" + QByteArray::fromStdString(text));
        }
    }

    // Document blocks as the viewer keeps them: the start of a served document,
    // encrypted, and the shortest forms.
    const QByteArray pdf = fetch("GET", QStringLiteral("/oss/") + server.longDocumentPath());
    save(QStringLiteral("decrypt_bytes"), QStringLiteral("document-start.bin"),
         EncryptionUtil::encryptBytes(pdf.left(600)));
    save(QStringLiteral("decrypt_bytes"), QStringLiteral("document-end.bin"),
         EncryptionUtil::encryptBytes(pdf.right(90)));
    save(QStringLiteral("decrypt_bytes"), QStringLiteral("empty.bin"), EncryptionUtil::encryptBytes(QByteArray()));
    save(QStringLiteral("decrypt_bytes"), QStringLiteral("one-block.bin"),
         EncryptionUtil::encryptBytes(QByteArray(16, 'x')));

    // Stored login records: after a login, after a log-out, with work content, an
    // older record with its token in the text, and the broken forms.
    LoginData record;
    record.user = who.userName;
    record.id = who.email.toLongLong();
    record.classId = who.classId.value_or(0);
    record.examCode = who.phone;
    // Far ahead, so the seeds stay valid records for years (a login sets tomorrow).
    record.expiryDate = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    save(QStringLiteral("login_record"), QStringLiteral("after-login.json"), record.toJson().toUtf8());
    LoginData loggedOut = record;
    loggedOut.user.clear();
    save(QStringLiteral("login_record"), QStringLiteral("after-logout.json"), loggedOut.toJson().toUtf8());
    LoginData withWork = record;
    withWork.workContent = QStringLiteral("负责班级日常管理与面试辅导，\"重点\"关注结构化面试。");
    withWork.themeName = QStringLiteral("light");
    save(QStringLiteral("login_record"), QStringLiteral("work-content.json"), withWork.toJson().toUtf8());
    json older = json::parse(record.toJson().toStdString());
    older["token"] = g_token.toStdString();
    save(QStringLiteral("login_record"), QStringLiteral("older-with-token.json"),
         QByteArray::fromStdString(older.dump()));
    json expiredRecord = older;
    expiredRecord["expiryDate"] = "2020-01-01 08:00:00";
    save(QStringLiteral("login_record"), QStringLiteral("expired.json"),
         QByteArray::fromStdString(expiredRecord.dump()));
    json noExpiry = older;
    noExpiry["expiryDate"] = nullptr;
    save(QStringLiteral("login_record"), QStringLiteral("no-expiry.json"), QByteArray::fromStdString(noExpiry.dump()));
    json idText = older;
    idText["id"] = std::to_string(record.id);
    save(QStringLiteral("login_record"), QStringLiteral("id-as-text.json"), QByteArray::fromStdString(idText.dump()));

    // Version pairs: the running version, a line break, the published one.
    const std::string published =
        fetchJson("GET", QStringLiteral("/admin/config/version?app=student"))["data"]["app_version"];
    const QList<QByteArray> versions = {
        "1.3.1\n" + QByteArray::fromStdString(published),
        "1.3.1\nv1.3.2",
        "1.3.1\n1.3",
        "1.3.1\n1.3.1.9",
        "1.9.9\n1.10.0",
        "1.3.1\n1.3.1-beta",
        "1.3.1\n2.0.0-rc",
        "v1.3.1\nv1.3.1",
        "\n",
    };
    for (int i = 0; i < versions.size(); ++i)
        save(QStringLiteral("version_compare"), QStringLiteral("pair-%1.txt").arg(i), versions[i]);

    std::printf("corpus written under %s\n", qPrintable(g_root));
    return 0;
}
