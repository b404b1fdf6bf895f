#pragma once
// What both question banks' records share: the fields of a question object, their
// strict reading, and the decryption of the question and answer texts.
#include "common/json.h"
#include "toolkit/app_error.h"

#include <QList>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace subject_bank {

inline const QString kTitleFailedMarker = QStringLiteral("【题目解密失败】");
inline const QString kAnswerFailedMarker = QStringLiteral("【答案解密失败】");

struct SubjectRecord
{
    qint64 id = 0;
    QString title;
    QString titleEncr;
    QString answer;
    QString answerEncr;
    QString cate;
    QString level;
    QString majorCode;
    qint64 subjectCategory = 0;
    QString tag;
    QString author;
    QString belongYear;
    double avgRating = 0.0;
    qint64 ratingCount = 0;

    bool operator==(const SubjectRecord &) const = default;
};

// Reads the shared fields; absent or null members keep their defaults, a member of
// another type (or an object that is not one) throws AppError.
void readRecord(const json &object, SubjectRecord &record);

// The plain text of one field: `plain` when set, else `encrypted` decrypted, else
// "". A failed decryption gives one console line ("{logPrefix}{error}") and `marker`.
QCoro::Task<QString> openText(QString plain, QString encrypted, QString logPrefix, QString marker);

// Title first, then the answer, into a copy of the record.
template <typename Record>
QCoro::Task<Record> decryptRecord(Record record)
{
    record.title =
        co_await openText(record.title, record.titleEncr, QStringLiteral("解密题目失败: "), kTitleFailedMarker);
    record.answer =
        co_await openText(record.answer, record.answerEncr, QStringLiteral("解密答案失败: "), kAnswerFailedMarker);
    co_return record;
}

// Every element as a record (throws on a non-array or a non-object element).
template <typename Record>
QList<Record> parseRecords(const json &list)
{
    if (!list.is_array())
        throw AppError(QStringLiteral("\"list\" is %1, not an array").arg(QString::fromLatin1(list.type_name())));
    QList<Record> records;
    records.reserve(qsizetype(list.size()));
    for (const json &element : list)
        records << Record::fromJson(element);
    return records;
}

// The total of one page reply's data: nothing for null data, else the object's
// "total" (0 when absent or null). Data of another kind, or a total that is not an
// integer, throws AppError.
std::optional<qint64> pageTotal(const json &data);

// The records of one page reply's data: nothing when its "list" is absent or null,
// else every element as a record (throws as parseRecords does).
template <typename Record>
std::optional<QList<Record>> pageRecords(const json &data)
{
    const json *list = jsonMember(data, "list");
    if (!list || list->is_null())
        return std::nullopt;
    return parseRecords<Record>(*list);
}

// One after the other, each awaited before the next.
template <typename Record>
QCoro::Task<QList<Record>> decryptRecords(QList<Record> records)
{
    QList<Record> out;
    out.reserve(records.size());
    for (const Record &record : records)
        out << co_await Record::decrypt(record);
    co_return out;
}

} // namespace subject_bank
