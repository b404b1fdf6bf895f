#pragma once
// A question of the AI bank. It has no rating: "user_rating" is never read.
#include "../subject_record.h"

namespace ai_subject {

struct SubjectModel : subject_bank::SubjectRecord
{
    // Throws AppError on a member of the wrong type or a non-object.
    static SubjectModel fromJson(const json &object);
    // A new record with plain texts (markers where decryption failed); never fails.
    static QCoro::Task<SubjectModel> decrypt(SubjectModel record);

    bool operator==(const SubjectModel &) const = default;
};

} // namespace ai_subject
