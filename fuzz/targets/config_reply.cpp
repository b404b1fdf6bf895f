// The configuration reply's data: the object-store prefix and the dialogue
// address and port. Only a string member ever sets a value, to exactly that text;
// a member of another type fails the reading and leaves the later values as they
// were; nothing else changes.
#include "fuzz_env.h"

#include "common/config_proto.h"
#include "common/config_util.h"
#include "common/json.h"
#include "toolkit/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;
    const QString before = QStringLiteral("<before>");
    ConfigUtil::ossUrl = before;
    ConfigUtil::wsUrl = before;
    ConfigUtil::wsPort = before;
    const QString fullUrl = ConfigUtil::fullUrl;

    bool failed = false;
    try {
        applyConfigProto(*reply);
    } catch (const AppError &) {
        failed = true;
    }

    const struct
    {
        const char *key;
        const QString &value;
    } members[] = {{"oss_url", ConfigUtil::ossUrl}, {"ws_url", ConfigUtil::wsUrl}, {"ws_port", ConfigUtil::wsPort}};
    bool stopped = false; // a member before this one failed the reading
    bool sawWrongType = false;
    for (const auto &m : members) {
        const json *member = jsonMember(*reply, m.key);
        const bool isString = member && member->is_string();
        if (isString && !stopped)
            FUZZ_CHECK(m.value == qstr(member->get<std::string>()), m.value);
        else
            FUZZ_CHECK(m.value == before, QString::fromLatin1(m.key) + QStringLiteral(": ") + m.value);
        if (member && !member->is_null() && !isString) {
            stopped = true;
            sawWrongType = true;
        }
    }
    FUZZ_CHECK(failed == sawWrongType, jsonText(*reply));
    FUZZ_CHECK(ConfigUtil::fullUrl == fullUrl, ConfigUtil::fullUrl);
    return 0;
}
