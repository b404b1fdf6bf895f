/*
 * Turns the JSON of a question into a record and opens its encrypted texts. Reading is strict and
 * throws on a wrong type, while a text that cannot be decrypted is logged and replaced by a
 * marker, so one bad text does not stop the rest of a list.
 */
#include "subject_record.h"

#include "common/encr_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

namespace subject_bank {

// Fills the caller's record field by field, so a throw midway leaves the earlier fields written: a
// bad "level" comes after id to cate are set.
void readRecord(const json &object, SubjectRecord &record)
{
    if (!object.is_object())
        throw AppError(QStringLiteral("question is %1, not an object").arg(QString::fromLatin1(object.type_name())));
    record.id = jsonInt(object, "id");
    record.title = jsonString(object, "title");
    record.titleEncr = jsonString(object, "title_encr");
    record.answer = jsonString(object, "answer");
    record.answerEncr = jsonString(object, "answer_encr");
    record.cate = jsonString(object, "cate");
    record.level = jsonString(object, "level");
    record.majorCode = jsonString(object, "major_code");
    record.subjectCategory = jsonInt(object, "subject_category");
    record.tag = jsonString(object, "tag");
    record.author = jsonString(object, "author");
    record.belongYear = jsonString(object, "belong_year");
    record.avgRating = jsonNumber(object, "avg_rating"); // integers are accepted as reals
    record.ratingCount = jsonInt(object, "rating_count");
}

std::optional<qint64> pageTotal(const json &data)
{
    if (data.is_null())
        return std::nullopt;
    if (!data.is_object())
        throw AppError(QStringLiteral("data is %1, not an object").arg(QString::fromLatin1(data.type_name())));
    return jsonInt(data, "total");
}

// The strings are taken by value so that the coroutine owns them across the await, even if the
// caller's are gone.
QCoro::Task<QString> openText(QString plain, QString encrypted, QString logPrefix, QString marker)
{
    // A plain text wins without any key lookup.
    if (!plain.isEmpty())
        co_return plain;
    if (encrypted.isEmpty())
        co_return QString();
    QString failure;
    try {
        co_return co_await EncryptionUtil::decryptAES256(encrypted);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    console(logPrefix + failure);
    co_return marker;
}

} // namespace subject_bank
