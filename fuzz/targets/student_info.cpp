// The student information reply's data as the settings page reads it: the work
// content exactly when "work_content" is a string, nothing when the data or the
// member is null or absent, an AppError for anything else. The content then goes into
// the login record and comes back from the record's text unchanged.
#include "fuzz_env.h"

#include "common/app_data.h"
#include "models/student_info.h"
#include "toolkit/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;

    std::optional<StudentInfo> info;
    try {
        info = StudentInfo::fromJson(*reply);
    } catch (const AppError &) {
    } catch (const std::exception &e) {
        fuzzenv::fail("reading threw something other than an AppError", QString::fromUtf8(e.what()));
    }

    const json *member = jsonMember(*reply, "work_content");
    const bool memberReadable = !member || member->is_null() || member->is_string();
    FUZZ_CHECK(info.has_value() == (reply->is_null() || (reply->is_object() && memberReadable)),
               jsonText(*reply).left(400));
    if (!info)
        return 0;
    const bool hasText = member && member->is_string();
    FUZZ_CHECK(info->workContent.has_value() == hasText, QString());
    if (!hasText)
        return 0;
    FUZZ_CHECK(*info->workContent == qstr(member->get<std::string>()), info->workContent->left(200));

    // The page keeps it in the login record; the record's text gives it back.
    LoginData record;
    record.user = QStringLiteral("张晓雯");
    record.id = 20240001;
    record.setExpiryToTomorrow();
    record.workContent = info->workContent;
    const auto text = parseJson(record.toJson().toUtf8());
    FUZZ_CHECK(text.has_value(), QStringLiteral("the record's text is refused"));
    const LoginData back = LoginData::fromJson(*text);
    FUZZ_CHECK(back.workContent == info->workContent, back.workContent.value_or(QStringLiteral("<none>")).left(200));
    FUZZ_CHECK(back.user == record.user && back.id == record.id, back.user);
    return 0;
}
