/*
 * Builds a categorised question from JSON; the subject_bank helpers read the shared fields and
 * decrypt the texts, and only the student's own rating is handled here.
 */
#include "subject_model.h"

namespace self_research {

SubjectModel SubjectModel::fromJson(const json &object)
{
    SubjectModel model;
    subject_bank::readRecord(object, model);
    model.userRating = jsonInt(object, "user_rating");
    return model;
}

QCoro::Task<SubjectModel> SubjectModel::decrypt(SubjectModel record)
{
    co_return co_await subject_bank::decryptRecord(std::move(record));
}

SubjectModel SubjectModel::copyWith(qint64 newUserRating) const
{
    SubjectModel copy = *this;
    copy.userRating = newUserRating;
    return copy;
}

} // namespace self_research
