// One text from the dialogue channel, carried out by the interview controller: a
// message either takes its effect or fails with an AppError before changing
// anything, the status text is always one of the known texts, and the received-text
// path drops exactly what the message handler refuses, with one console line.
#include "fuzz_env.h"

#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/exam_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/app_data.h"
#include "common/preference_store.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/app_error.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QPointer>

namespace {

QStringList g_toasts;

// What a message can change, read after it was handled.
struct Effects
{
    QString status;
    QList<Question> questions;
    QList<int> highlighted;
    QList<json> units;
    QStringList toasts;
    bool loginKept = true;
    bool operator==(const Effects &) const = default;
};

const QList<Question> kBefore = {{QStringLiteral("题一")}, {QStringLiteral("题二")}};

// The controller as during an interview: a stored login, a matched teacher, a
// two-question list, nothing highlighted or offered and a full countdown. One
// controller serves the whole run (making and disposing one per input took most
// of the time); everything a message may change is set back here.
WSLogic *freshLogic()
{
    // Written only when gone: every write costs a rewrite of the store's file.
    if (!PreferenceStore::instance().contains(LoginData::kPreferenceKey))
        PreferenceStore::instance().setString(LoginData::kPreferenceKey, QStringLiteral("{\"token\":\"\"}"));
    static QPointer<WSLogic> ws;
    if (!ws)
        ws = Registry::instance().put<WSLogic>();
    ws->statusText = WSLogic::kMatched;
    ws->examLogic->updateQuestions(kBefore);
    ws->examLogic->highlighted.clear();
    ws->units.assign({});
    ws->countdownLogic = &Countdown::create();
    g_toasts.clear();
    fuzzenv::clearConsole();
    return ws;
}

Effects effectsOf(WSLogic *ws)
{
    Effects e;
    e.status = ws->statusText();
    e.questions = ws->examLogic->questions.get();
    e.highlighted = ws->examLogic->highlighted;
    e.units = ws->units.get();
    e.toasts = g_toasts;
    e.loginKept = PreferenceStore::instance().contains(LoginData::kPreferenceKey);
    return e;
}

// What the message left behind goes before the next input: pages it opened,
// toasts, the countdown's stream events.
void tearDown()
{
    if (Navigator::instance().depth() > 0 || !g_toasts.isEmpty()) {
        Navigator::instance().reset();
        Toast::instance().closeAll();
    }
    fuzzenv::processEvents();
}

int failureLines()
{
    int n = 0;
    for (const QString &line : fuzzenv::consoleLines())
        n += line.startsWith(QStringLiteral("Failed to handle message: ")) ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    static bool ready = false;
    if (!ready) {
        ready = true;
        QObject::connect(&Toast::instance(), &Toast::shown, [](const QString &text) { g_toasts << text; });
        // No tick within an input (for the whole process, never ended).
        static TimingsOverride *const slowTicks = new TimingsOverride;
        (*slowTicks)->interview.tickMs = 3600 * 1000;
    }
    const QString text = QString::fromUtf8(fuzzenv::bytes(data, size));
    const std::optional<json> decoded = parseJson(text.toUtf8());
    const bool isObject = decoded && decoded->is_object();

    // The handler on the decoded message: an AppError or its effect, nothing else.
    bool refused = !isObject;
    std::optional<Effects> direct;
    if (isObject) {
        WSLogic *ws = freshLogic();
        const Effects before = effectsOf(ws);
        try {
            ws->handleIncomingMessage(*decoded);
        } catch (const AppError &) {
            refused = true;
        } catch (const std::exception &e) {
            fuzzenv::fail("the handler threw something other than an AppError", QString::fromUtf8(e.what()));
        }
        direct = effectsOf(ws);
        if (refused)
            FUZZ_CHECK(*direct == before, text);
        FUZZ_CHECK(fuzzenv::consoleLines().value(0).startsWith(QStringLiteral("Received message: ")), text);

        const QString status = direct->status;
        FUZZ_CHECK(status == WSLogic::kMatched || status == WSLogic::kNotConnected
                       || status == WSLogic::kTeacherConnected || status == WSLogic::kTeacherLeft
                       || status == WSLogic::kAbnormal,
                   status);
        const json *type = jsonMember(*decoded, "type");
        const bool isStatus = type && type->is_string() && type->get<std::string>() == "status";
        FUZZ_CHECK(isStatus || status == WSLogic::kMatched, text);
        if (!refused && type && type->is_string() && type->get<std::string>() == "question")
            FUZZ_CHECK(direct->questions.size() == qsizetype(jsonMember(*decoded, "questions")->size()), text);
        // Only an expired login code removes the stored login, and it then opens the login page.
        if (!direct->loginKept) {
            FUZZ_CHECK(direct->toasts.value(0) == QStringLiteral("登录已失效，需重新登录"), direct->toasts.join('|'));
            fuzzenv::processEvents();
            FUZZ_CHECK(Navigator::instance().topName() == QStringLiteral("LoginPage"), Navigator::instance().topName());
        }
        tearDown();
    }

    // The received-text path: the same effects, and one console line for a dropped text.
    WSLogic *ws = freshLogic();
    ws->handleIncomingText(text);
    const Effects viaText = effectsOf(ws);
    FUZZ_CHECK(failureLines() == (refused ? 1 : 0), fuzzenv::consoleLines().join('\n'));
    if (direct)
        FUZZ_CHECK(viaText == *direct, text);
    tearDown();
    return 0;
}
