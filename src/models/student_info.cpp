/*
 * Reads the reply leniently: null data gives an empty record, while other data that is not an
 * object throws.
 */
#include "student_info.h"

#include "toolkit/app_error.h"

StudentInfo StudentInfo::fromJson(const json &info)
{
    StudentInfo out;
    if (info.is_null())
        return out;
    if (!info.is_object())
        throw AppError(QStringLiteral("The student information is not an object"));
    out.workContent = jsonOptString(info, "work_content");
    return out;
}
