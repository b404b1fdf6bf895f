#pragma once
// The student information reply (GET /student/info) as the settings page reads it.
#include "common/json.h"

#include <QString>
#include <optional>

struct StudentInfo
{
    std::optional<QString> workContent; // "work_content", none when absent or null

    // Null data carries nothing. Data that is not an object, or a "work_content" of
    // another type than string or null, throws AppError.
    static StudentInfo fromJson(const json &info);
};
