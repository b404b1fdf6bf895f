#pragma once
// A question of the categorised bank: the shared fields plus the student's own
// rating (1 to 5; 0 when not yet rated).
#include "../subject_record.h"

namespace self_research {

struct SubjectModel : subject_bank::SubjectRecord
{
    qint64 userRating = 0;

    // Throws AppError on a member of the wrong type or a non-object.
    static SubjectModel fromJson(const json &object);
    // A new record with plain texts (markers where decryption failed); never fails.
    static QCoro::Task<SubjectModel> decrypt(SubjectModel record);
    // The same record with another rating.
    SubjectModel copyWith(qint64 newUserRating) const;

    bool operator==(const SubjectModel &) const = default;
};

} // namespace self_research
