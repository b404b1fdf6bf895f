#pragma once
// Seeded development data: students, lectures with their chapter trees, question
// books, question banks, the psychology questionnaire and interview question sets.
// Realistic Chinese texts; every value is a development value.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace devserver::seed {

struct Student
{
    QString password;
    QString userName;
    QString phone;
    QString email; // decimal digits: the student's id
    std::optional<qint64> classId;
    std::optional<QString> workContent;
};
const QList<Student> &students();

struct Lecture
{
    int id = 0;
    QString name;
    int majorId = 0;
    std::optional<QString> majorName; // one lecture has none
    QString jobCode;
    QString creator;
    QString category;
    QString createdTime;
};
const QList<Lecture> &lectures();

// How a lecture's directory travels: flat parent links, nested children, or both.
enum class TreeShape { Flat, Nested, Mixed };

struct DirectoryEntry
{
    int id = 0;
    std::optional<int> parentId;
    int level = 1;
    QString name;
    QString filePath; // "" for a folder
};
struct Directory
{
    TreeShape shape = TreeShape::Flat;
    QList<DirectoryEntry> entries; // parents before their children
};
// nullopt for an unknown lecture.
std::optional<Directory> directoryOf(int lectureId);

enum class DocumentKind { Lecture, QuestionBook, LongLecture, LargeScan, ManyPages };
struct Document
{
    QString path; // inside the object store, no leading "/"
    DocumentKind kind = DocumentKind::Lecture;
    QString title;
    QString subtitle;
    int pages = 1;
    quint32 seed = 0;
    qint64 minBytes = 0; // a large scan: at least this many bytes (0: the usual size)
};
// Every document of the object store.
const QList<Document> &documents();
inline const QString kLongDocumentPath = QStringLiteral("lectures/L1/full-300.pdf");
inline const QString kLargeDocumentPath = QStringLiteral("lectures/L2/scans-hd.pdf");

// Documents only benchmarks ask for, drawn on request: "bench/scan-<MiB>.pdf" (a scan
// of at least that many MiB, up to 1024), "bench/lecture-<pages>.pdf" (a lecture
// of that many pages, up to 5000) and "bench/pages-<pages>.pdf" (that many small
// pages, up to 200000, each with its number only). nullopt for any other path.
std::optional<Document> benchDocument(const QString &path);
// Lists these documents in a folder at the end of lecture 2's directory (none until
// a benchmark asks), so that they can be clicked as a student would.
void listBenchDocuments(const QStringList &paths);

struct Book
{
    int id = 0;
    QString name;
    std::optional<QString> majorName;
    std::optional<int> questionsNumber;
    std::optional<QString> filePath;
    enum class Children { List, EmptyList, Null } childrenForm = Children::Null;
    QList<Book> children;
};
const QList<Book> &books();

struct Subject
{
    int id = 0;
    QString title;
    QString answer;
    QString cate;
    QString level;
    QString majorCode;
    int category = 0; // subject_category; 0 for the AI bank
    QString tag;
    QString author;
    QString belongYear;
    bool encryptTitle = false;
    bool encryptAnswer = false;
    bool plainTitleToo = false; // sends the plain title beside the encrypted one
    int otherRatings = 0;       // ratings by other students
    int otherRatingSum = 0;
};
const QList<Subject> &aiSubjects(int type); // type 1 or 2; empty for another type
const QList<int> &subjectCategories();
const QList<Subject> &categorySubjects(int category);
const Subject *findCategorySubject(int id);
// Ratings that a student has already given before the server starts: (subject id, stars).
QList<QPair<int, int>> seededRatings(const QString &studentEmail);

struct PsychologyQuestion
{
    int id = 0;
    QString question;
    QString answerA;
    QString answerB;
    std::optional<QString> answerC; // nullopt: member absent; "" : offered as empty
    bool answerCNull = false;       // sent as JSON null
};
const QList<PsychologyQuestion> &psychologyQuestions();

struct QuestionSet
{
    int id = 0;
    QString name;
    QStringList questions;
};
const QList<QuestionSet> &questionSets();

} // namespace devserver::seed
