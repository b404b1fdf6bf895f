// The development backend's reading of a request body and its members: an object
// or a BadRequest with one of its own texts, members of exactly their JSON type,
// and an error envelope that carries any message back intact.
#include "fuzz_env.h"

#include "devserver/envelope.h"

using devserver::json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    devserver::HttpRequest request;
    request.method = QStringLiteral("POST");
    request.body = fuzzenv::bytes(data, size);

    json body;
    try {
        body = devserver::bodyObject(request);
    } catch (const devserver::BadRequest &e) {
        FUZZ_CHECK(!e.text.isEmpty() && QString::fromStdString(e.what()) == e.text, e.text);
        const json envelope = json::parse(devserver::fail(e.text).body.toStdString(), nullptr, false);
        FUZZ_CHECK(envelope.is_object() && envelope.value("code", -1) == devserver::kCodeError, e.text);
        FUZZ_CHECK(envelope.value("msg", std::string()) == e.text.toStdString(), e.text);
        return 0;
    }
    FUZZ_CHECK(body.is_object(), QString::fromUtf8(request.body.left(200)));

    for (const char *key : {"id", "page", "question_id", "password", "username", "answer"}) {
        const auto it = body.find(key);
        const bool present = it != body.end() && !it->is_null();
        try {
            const qint64 value = devserver::intMember(body, key);
            FUZZ_CHECK(present && it->is_number_integer() && value == it->get<qint64>(), QString::fromLatin1(key));
        } catch (const devserver::BadRequest &) {
            FUZZ_CHECK(!present || !it->is_number_integer(), QString::fromLatin1(key));
        }
        try {
            const QString value = devserver::stringMember(body, key);
            FUZZ_CHECK(present && it->is_string() && value.toStdString() == it->get<std::string>(),
                       QString::fromLatin1(key));
        } catch (const devserver::BadRequest &) {
            FUZZ_CHECK(!present || !it->is_string(), QString::fromLatin1(key));
        }
    }
    return 0;
}
