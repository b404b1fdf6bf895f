// The response envelope check on any decoded reply body: code 0 hands back the
// data, code 10 runs the expired-login steps, anything else toasts "msg" and fails
// with it. A body that is not JSON never reaches the check (the client fails first).
#include "fuzz_env.h"

#include "common/app_data.h"
#include "common/http_util.h"
#include "common/preference_store.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    static QStringList toasts;
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(&Toast::instance(), &Toast::shown, [](const QString &text) { toasts << text; });
    }
    toasts.clear();
    const auto body = parseJson(fuzzenv::bytes(data, size));
    if (!body)
        return 0;
    // A stored record, so that the expired-login steps have something to remove.
    PreferenceStore::instance().setString(LoginData::kPreferenceKey, QStringLiteral("{\"token\":\"\"}"));
    fuzzenv::clearConsole();

    const json *code = jsonMember(*body, "code");
    const bool expired = code && code->is_number() && code->get<double>() == 10;
    const bool ok = code && code->is_number() && code->get<double>() == 0;

    auto outcome = fuzzenv::run(HttpUtil::verify(*body));
    QString error;
    if (outcome.error)
        error = errorText(outcome.error);

    if (ok) {
        FUZZ_CHECK(outcome.value.has_value(), error);
        const json *payload = jsonMember(*body, "data");
        FUZZ_CHECK(*outcome.value == (payload ? *payload : json(nullptr)), jsonText(*outcome.value));
    } else if (!body->is_object()) {
        FUZZ_CHECK(!outcome.value.has_value() && toasts.isEmpty(), jsonText(*body));
    } else {
        // Every other reply fails, and the student is told the same text the caller sees.
        FUZZ_CHECK(!outcome.value.has_value(), jsonText(*body));
        FUZZ_CHECK(toasts == QStringList{error}, toasts.join(QLatin1Char('|')) + QStringLiteral(" / ") + error);
    }
    if (expired) {
        FUZZ_CHECK(error == QStringLiteral("登录已失效，需重新登录"), error);
        FUZZ_CHECK(!PreferenceStore::instance().contains(LoginData::kPreferenceKey), QString());
        FUZZ_CHECK(Navigator::instance().topName() == QStringLiteral("LoginPage"), Navigator::instance().topName());
    } else {
        if (ok)
            FUZZ_CHECK(toasts.isEmpty(), toasts.join(QLatin1Char('|')));
        FUZZ_CHECK(Navigator::instance().depth() == 0, Navigator::instance().topName());
    }

    // Let the toast close and the pushed page go before the next input.
    Navigator::instance().reset();
    Toast::instance().closeAll();
    fuzzenv::processEvents();
    return 0;
}
