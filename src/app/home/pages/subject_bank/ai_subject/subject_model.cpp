/*
 * Builds question records from JSON and decrypts them, handing both jobs to the helpers shared
 * through subject_bank.
 */
#include "subject_model.h"

namespace ai_subject {

SubjectModel SubjectModel::fromJson(const json &object)
{
    SubjectModel model;
    subject_bank::readRecord(object, model);
    return model;
}

QCoro::Task<SubjectModel> SubjectModel::decrypt(SubjectModel record)
{
    co_return co_await subject_bank::decryptRecord(std::move(record));
}

} // namespace ai_subject
