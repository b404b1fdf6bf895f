// The login reply's data as the login controller reads it: a student exactly when
// the token is a non-empty string and the student's members have their types, with
// the number the decimal "email" text names; an empty token refuses without reading
// the student; anything else is an AppError that never shows the token. What is read
// goes into the login record and comes back from its text unchanged.
#include "fuzz_env.h"

#include "app/login/login_reply.h"
#include "common/app_data.h"
#include "toolkit/app_error.h"

#include <limits>

namespace {

bool isString(const json *j)
{
    return j && j->is_string();
}

bool absentOrNull(const json *j)
{
    return !j || j->is_null();
}

// The decimal text in its plain form ("+007" → "7", "-0" → "0"), or "" when the text
// is not a sign and digits or names a number beyond 64 bits.
QString plainDecimal(const QString &text)
{
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return {};
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    const QString limit = negative ? QStringLiteral("9223372036854775808") : QStringLiteral("9223372036854775807");
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return {};
    return negative && digits != QLatin1String("0") ? QLatin1Char('-') + digits : digits;
}

// A token an error text could only hold by showing it: long, letters and digits
// (as real tokens are), which no fixed text of the reader contains, and not part
// of the "email" text that an error quotes.
bool leakDetectable(const QString &token, const json *email)
{
    if (token.size() < 8)
        return false;
    bool letter = false, digit = false;
    for (const QChar c : token) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
        letter = letter || c.isLetter();
        digit = digit || c.isDigit();
    }
    return letter && digit && !(isString(email) && qstr(email->get<std::string>()).contains(token));
}

bool fitsInt64(const json *j)
{
    if (j->is_number_unsigned())
        return j->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
    return j->is_number_integer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;

    std::optional<LoginReply> answer;
    QString error;
    try {
        answer = LoginReply::fromJson(*reply);
    } catch (const AppError &e) {
        error = errorText(e);
    } catch (const std::exception &e) {
        fuzzenv::fail("reading threw something other than an AppError", QString::fromUtf8(e.what()));
    }

    // What the reply must hold to be read, worked out from the text.
    const json *token = jsonMember(*reply, "token");
    const json *user = jsonMember(*reply, "user");
    const json *name = user ? jsonMember(*user, "userName") : nullptr;
    const json *phone = user ? jsonMember(*user, "phone") : nullptr;
    const json *email = user ? jsonMember(*user, "email") : nullptr;
    const json *classId = user ? jsonMember(*user, "classId") : nullptr;
    const bool refused = isString(token) && token->get<std::string>().empty();
    const QString number = isString(email) ? plainDecimal(qstr(email->get<std::string>())) : QString();
    const bool student = user && user->is_object() && isString(name) && isString(phone) && !number.isEmpty()
        && (absentOrNull(classId) || fitsInt64(classId));
    const bool readable = isString(token) && (refused || student);
    FUZZ_CHECK(answer.has_value() == readable, jsonText(*reply).left(400) + QStringLiteral(" / ") + error);

    if (!answer) {
        // The failure is toasted: it never shows a token the reply carries.
        if (isString(token) && leakDetectable(qstr(token->get<std::string>()), email))
            FUZZ_CHECK(!error.contains(qstr(token->get<std::string>())), error);
        return 0;
    }
    if (refused) {
        FUZZ_CHECK(answer->token.isEmpty() && answer->user.isEmpty() && answer->examCode.isEmpty() && answer->id == 0
                       && answer->classId == 0,
                   answer->user);
        return 0;
    }
    FUZZ_CHECK(answer->token == qstr(token->get<std::string>()), answer->token);
    FUZZ_CHECK(answer->user == qstr(name->get<std::string>()), answer->user);
    FUZZ_CHECK(answer->examCode == qstr(phone->get<std::string>()), answer->examCode);
    FUZZ_CHECK(QString::number(answer->id) == number, QString::number(answer->id) + QStringLiteral(" / ") + number);
    FUZZ_CHECK(answer->classId == (absentOrNull(classId) ? 0 : jsonInt(*user, "classId")),
               QString::number(answer->classId));

    // Into a record as the login stores it, and back from the record's text.
    LoginData record;
    record.themeName = QStringLiteral("light");
    record.workContent = QStringLiteral("kept");
    answer->applyTo(record);
    FUZZ_CHECK(record.token == answer->token && record.themeName == QStringLiteral("light")
                   && record.workContent == QStringLiteral("kept"),
               QString());
    const auto text = parseJson(record.toJson().toUtf8());
    FUZZ_CHECK(text.has_value(), QStringLiteral("the record's text is refused"));
    LoginData expected = record;
    expected.token.clear(); // the token is kept elsewhere
    FUZZ_CHECK(LoginData::fromJson(*text) == expected, record.toJson().left(400));
    return 0;
}
