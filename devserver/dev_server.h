#pragma once
// The development backend: the REST service with its response envelope, the object
// store, the dialogue WebSocket channel and a teacher console, with seeded Chinese
// data. Tests start it in-process on port 0 and script faults per endpoint.
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace devserver {

using json = nlohmann::ordered_json;

// What the next reply(ies) of one REST path (or object-store path) do instead of
// the normal answer. Several fields combine: a delay before a malformed body, say.
// A path ending in "*" scripts every path that begins with the rest of it. A fault
// that replaces the body (code, expiredLogin, rawBody, data) skips the login check.
// Note on QNetworkAccessManager: it quietly sends a GET again when the connection
// closes early, so a dropped connection meant to reach the caller needs times = -1
// (then clearFaults()); and it may report a cut-short body as complete, so a client
// must compare what it got with Content-Length itself.
struct Fault
{
    int delayMs = 0;                     // wait before answering
    std::optional<int> code;             // answer the envelope {"code": code, "msg": msg} instead
    QString msg;                         // the envelope's "msg" with `code`
    bool omitMsg = false;                // leave "msg" out of that envelope
    bool expiredLogin = false;           // answer {"code": 10, "msg": "登录已过期"}
    std::optional<QByteArray> rawBody;   // answer exactly these bytes (malformed JSON, an array, ...)
    std::optional<json> data;            // answer {"code":0,"data":data,"msg":"ok"} instead of the real data
    std::optional<int> httpStatus;       // answer this HTTP status
    bool dropConnection = false;         // close the connection without answering
    bool noContentLength = false;        // object store: stream the body without Content-Length
    std::optional<qint64> truncateAt;    // object store: announce the full length, send only this many bytes
    std::optional<qint64> claimedLength; // announce this Content-Length, send the body, then close
    bool endlessBody = false;            // no Content-Length, and the body never ends (spaces after it)
    std::optional<qint64> stallAt;       // object store: announce the full length, send this many bytes, then hold
    // Send the body at this pace (bytes a second, on average since the first byte,
    // in small pieces every trickleEveryMs), with its length announced.
    std::optional<qint64> trickleBytesPerSecond;
    int trickleEveryMs = 50;
    QString redirectTo; // answer 307 with this Location (another origin, say), and nothing else
    int times = 1;      // how many requests this fault applies to (-1: until cleared)
};

// One REST or object-store request as the server received it.
struct RecordedRequest
{
    QString method;
    QString path; // percent-decoded, without the query
    QMap<QString, QString> query;
    QMap<QString, QString> headers; // lower-case names
    QByteArray body;
    qint64 atMs = 0; // milliseconds since the server started
};

// A seeded student account (development data only).
struct SeededStudent
{
    QString password;
    QString userName;
    QString phone; // the exam code
    QString email; // decimal digits: the student's id
    std::optional<qint64> classId;
};

class DevServer : public QObject
{
    Q_OBJECT
public:
    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    // Listens on loopback; 0 picks free ports. False when a port cannot be bound.
    bool start(quint16 restPort = 0, quint16 wsPort = 0);
    quint16 restPort() const;
    quint16 wsPort() const;
    QString origin() const;     // "http://127.0.0.1:{restPort}"
    QString ossUrl() const;     // object-store prefix, ends in "/"
    QString wsUrl() const;      // "ws://127.0.0.1"
    QString teacherUrl() const; // the teacher console's page

    // Fault injection (tests). `path` as the server sees it: percent-decoded, without
    // the query ("/oss/lectures/L3/c1-1.pdf", "/download/*" for the installer). Faults
    // for one path queue up: each applies `times` times, then the next one.
    void injectFault(const QString &path, Fault fault);
    void clearFaults();

    // What the server saw (tests).
    QList<RecordedRequest> requests(const QString &path = {}) const;
    void clearRequests();

    // Seeded data and test access.
    static QList<SeededStudent> students();
    QString captchaCode(const QString &captchaId) const; // the code drawn in an issued captcha
    void setPublishedVersion(const QString &version, const QString &installerUrl = {});
    void setTokenLifetimeMs(qint64 ms); // for logins from now on
    void expireTokens();                // every login so far stops counting
    QString serverKey() const;          // K2, Base64
    void setServerKey(const QString &base64);
    void setAiDelayMs(int ms);    // the AI bank "thinks" this long before each batch (default 0)
    void setLogRequests(bool on); // one console line per request (method, path, status)

    // The captcha picture also served by address: GET "/captcha/{anything}.png" gives a
    // PNG picture (the same for every name), for a "picPath" that is not a data URL.
    static QString captchaPicturePath() { return QStringLiteral("/captcha/picture.png"); }

    // Documents of the object store that benchmarks read (paths under ossUrl()).
    static QString longDocumentPath();  // a lecture document of 300 pages
    static QString largeDocumentPath(); // a scanned document of about 50 MiB
    // Documents drawn on request for benchmarks: a scan of at least `mib` MiB, a
    // lecture of `pages` pages; listBenchDocuments shows them in lecture 2's tree.
    static QString benchScanPath(int mib);
    static QString benchLecturePath(int pages);
    // A document of `pages` small pages (up to 200,000), each with its number only.
    static QString benchSmallPagesPath(int pages);
    static void listBenchDocuments(const QStringList &paths);

    // Teacher console operations (the console's web page calls the same through HTTP).
    QString issueLoginCode();                     // six digits, valid for ten minutes
    void setLoginCodeLifetimeMs(qint64 ms);       // for codes issued from now on
    void expireLoginCode(const QString &code);    // the next join, and the joined students, get the expiry error
    void sendToStudents(const json &message);     // one text frame to every joined student
    void sendTextToStudents(const QString &text); // exactly this text frame, JSON or not (tests)
    void setStatus(int status);                   // "status" message
    void timer(const QString &command);           // "timer": start, pause, stop, reset
    void offerUnits(const json &units);           // "select_start"
    void sendQuestions(const json &questions);    // "question"
    void animate(int index);                      // "animate" with the index as text
    void sendError(const QString &text);          // "error"
    // Messages the students sent (heartbeats excluded unless asked for).
    QList<json> receivedMessages(bool includeHeartbeats = false) const;
    int joinedStudents() const;
    int heartbeatCount() const;

signals:
    void studentMessage(const devserver::json &message);
    void studentJoined(const QString &code, const QString &classId);
    void studentLeft();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace devserver
