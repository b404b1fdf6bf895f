// A question object of either bank parsed and decrypted: strict parsing that both
// record kinds agree on, and a decryption that never fails, keeps a plain text,
// leaves every other field alone and gives both kinds the same texts.
#include "fuzz_env.h"

#include "app/home/pages/subject_bank/ai_subject/subject_model.h"
#include "app/home/pages/subject_bank/self_research/subject_model.h"
#include "toolkit/app_error.h"

namespace {

template <typename Record>
std::optional<Record> parse(const json &object)
{
    try {
        return Record::fromJson(object);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

// The shown text of one field is the plain text when there is one, else "" when
// nothing is encrypted, else the decrypted text, or the marker with one console
// line when decryption failed.
void checkText(const QString &shown, const QString &plain, const QString &encrypted, const QString &marker,
               const QString &logPrefix)
{
    bool logged = false;
    for (const QString &line : fuzzenv::consoleLines())
        logged = logged || line.startsWith(logPrefix);
    if (!plain.isEmpty()) {
        FUZZ_CHECK(shown == plain && !logged, shown);
    } else if (encrypted.isEmpty()) {
        FUZZ_CHECK(shown.isEmpty() && !logged, shown);
    } else {
        // (A text that decrypts to the marker itself is the only marker without a line.)
        FUZZ_CHECK(!logged || shown == marker, shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto object = parseJson(fuzzenv::bytes(data, size));
    if (!object)
        return 0;
    fuzzenv::clearConsole();

    const auto ai = parse<ai_subject::SubjectModel>(*object);
    const auto rated = parse<self_research::SubjectModel>(*object);
    // The rated record reads one member more, so it accepts no more than the AI record.
    if (rated)
        FUZZ_CHECK(ai
                       && static_cast<const subject_bank::SubjectRecord &>(*ai)
                           == static_cast<const subject_bank::SubjectRecord &>(*rated),
                   jsonText(*object));
    if (!ai)
        return 0;

    fuzzenv::clearConsole();
    const auto openedAi = fuzzenv::run(ai_subject::SubjectModel::decrypt(*ai));
    FUZZ_CHECK(openedAi.value.has_value(), errorText(openedAi.error));
    ai_subject::SubjectModel expected = *ai;
    expected.title = openedAi.value->title;
    expected.answer = openedAi.value->answer;
    FUZZ_CHECK(*openedAi.value == expected, jsonText(*object));
    checkText(openedAi.value->title, ai->title, ai->titleEncr, subject_bank::kTitleFailedMarker,
              QStringLiteral("解密题目失败: "));
    checkText(openedAi.value->answer, ai->answer, ai->answerEncr, subject_bank::kAnswerFailedMarker,
              QStringLiteral("解密答案失败: "));
    FUZZ_CHECK(!fuzzenv::consoleContains(QStringLiteral("Fetching K2 from server")), QString());

    if (rated) {
        fuzzenv::clearConsole();
        const auto openedRated = fuzzenv::run(self_research::SubjectModel::decrypt(*rated));
        FUZZ_CHECK(openedRated.value.has_value(), errorText(openedRated.error));
        FUZZ_CHECK(openedRated.value->title == openedAi.value->title, openedRated.value->title);
        FUZZ_CHECK(openedRated.value->answer == openedAi.value->answer, openedRated.value->answer);
        FUZZ_CHECK(openedRated.value->userRating == rated->userRating, QString());
    }
    // The cached K2 serves every decryption: no request is ever made.
    FUZZ_CHECK(!fuzzenv::consoleContains(QStringLiteral("Fetching K2 from server")), QString());
    return 0;
}
