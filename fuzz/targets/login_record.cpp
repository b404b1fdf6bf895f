// The stored login record read back from any text: reading never fails, a record
// that decodes and counts survives a save unchanged, and the token's value never
// reaches the console.
#include "fuzz_env.h"

#include "common/app_data.h"
#include "common/preference_store.h"
#include "toolkit/app_error.h"

namespace {

// Every string of the tree (keys too) except the top-level "token" value.
void collectStrings(const json &j, bool top, QStringList &out)
{
    if (j.is_string()) {
        out << qstr(j.get<std::string>());
    } else if (j.is_array()) {
        for (const json &e : j)
            collectStrings(e, false, out);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            out << qstr(it.key());
            if (!(top && it.key() == "token"))
                collectStrings(it.value(), false, out);
        }
    }
}

// A token the console could only show by leaking it: long, ASCII letters and
// digits with a letter that no number is written with, and found in no other
// string of the record.
bool leakDetectable(const QString &token, const json &tree)
{
    if (token.size() < 8)
        return false;
    bool letter = false;
    for (QChar c : token) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
        if (c.isLetter() && c.toLower() != QLatin1Char('e'))
            letter = true;
    }
    if (!letter)
        return false;
    QStringList others;
    collectStrings(tree, true, others);
    for (const QString &s : others)
        if (s.contains(token))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    // The store holds text; what it hands back is what the reader decodes.
    const QString text = QString::fromUtf8(fuzzenv::bytes(data, size));
    PreferenceStore::instance().setString(LoginData::kPreferenceKey, text);
    fuzzenv::clearConsole();

    const LoginData stored = LoginData::readStored(); // never throws
    const auto fromStore = fuzzenv::run(LoginData::read());
    FUZZ_CHECK(fromStore.value.has_value(), errorText(fromStore.error));
    FUZZ_CHECK(*fromStore.value == stored, QString());

    // The same decode by hand: what counts is what the reader returns.
    std::optional<LoginData> decoded;
    const auto tree = parseJson(text.toUtf8());
    if (tree) {
        try {
            decoded = LoginData::fromJson(*tree);
        } catch (const AppError &) {
        }
    }
    if (decoded && decoded->isValid()) {
        FUZZ_CHECK(stored == *decoded, text);
        // A save writes the token elsewhere; everything else reads back the same.
        LoginData expected = *decoded;
        expected.token.clear();
        const auto again = parseJson(decoded->toJson().toUtf8());
        FUZZ_CHECK(again.has_value(), decoded->toJson());
        const LoginData reread = LoginData::fromJson(*again);
        FUZZ_CHECK(reread == expected, decoded->toJson());
    } else {
        FUZZ_CHECK(stored == LoginData{}, text);
    }

    // Also when the rest of the record is broken.
    const json *token = tree ? jsonMember(*tree, "token") : nullptr;
    if (token && token->is_string()) {
        const QString value = qstr(token->get<std::string>());
        if (leakDetectable(value, *tree))
            FUZZ_CHECK(!fuzzenv::consoleContains(value), fuzzenv::consoleLines().join(QLatin1Char('\n')));
    }
    return 0;
}
