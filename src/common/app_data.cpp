#include "app_data.h"

#include "bounded_input.h"
#include "preference_store.h"
#include "secret_store.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

namespace {

// The stored text for a console line, the token's value left out.
QString printable(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("null");
    const auto parsed = readJson(text->toUtf8());
    if (!parsed)
        return QStringLiteral("(%1 characters, not JSON)").arg(text->size());
    json copy = *parsed;
    if (copy.is_object() && copy.contains("token") && copy["token"].is_string()
        && !copy["token"].get<std::string>().empty())
        copy["token"] = "<hidden>";
    return jsonText(copy);
}

// Decodes the stored text; nullopt (with the lines printed) when it is not a valid record.
std::optional<LoginData> decodeStored(const std::optional<QString> &text)
{
    console(QStringLiteral("Stored login data: %1").arg(printable(text)));
    if (text) {
        try {
            QString refused;
            const auto parsed = readJson(text->toUtf8(), &refused);
            if (!parsed)
                throw AppError(QStringLiteral("the stored text is not JSON (%1)").arg(refused));
            LoginData record = LoginData::fromJson(*parsed);
            if (record.isValid())
                return record;
        } catch (const std::exception &e) {
            console(QStringLiteral("Error decoding JSON: %1").arg(errorText(e)));
            return std::nullopt;
        }
    }
    console(QStringLiteral("Data is null or invalid"));
    return std::nullopt;
}

} // namespace

LoginData LoginData::readStored()
{
    return decodeStored(PreferenceStore::instance().getString(kPreferenceKey)).value_or(LoginData{});
}

QCoro::Task<LoginData> LoginData::read()
{
    std::optional<LoginData> record = decodeStored(PreferenceStore::instance().getString(kPreferenceKey));
    if (!record)
        co_return LoginData{};
    const std::optional<QString> secret = co_await SecretStore::instance().read(kSecretKey);
    // A record saved by an older version may carry its token in the text; it serves
    // until the next save moves it into the secret store.
    if (secret && !secret->isEmpty())
        record->token = *secret;
    co_return *record;
}

QCoro::Task<> LoginData::save() const
{
    // The mirror of the secret store changes before the first suspension, so a read
    // that follows sees the new token; the keyring job itself is not awaited.
    SecretStore::instance().write(kSecretKey, token);
    PreferenceStore::instance().setString(kPreferenceKey, toJson());
    co_return;
}

QCoro::Task<> LoginData::easySave(std::function<void(LoginData &)> change)
{
    LoginData record = co_await read();
    change(record);
    record.setExpiryToTomorrow();
    co_await record.save();
}

void LoginData::clear()
{
    PreferenceStore::instance().remove(kPreferenceKey);
    SecretStore::instance().remove(kSecretKey);
    console(QStringLiteral("Login data cleared."));
}

void LoginData::setExpiryToTomorrow()
{
    expiryDate = QDateTime::currentDateTime().addSecs(24 * 60 * 60);
}

bool LoginData::isValid() const
{
    return expiryDate.has_value() && *expiryDate > QDateTime::currentDateTime();
}

QString LoginData::toJson() const
{
    json j;
    j["token"] = ""; // the token lives in the secret store
    j["user"] = sstr(user);
    j["id"] = id;
    j["classId"] = classId;
    j["themeName"] = sstr(themeName);
    j["examCode"] = sstr(examCode);
    j["workContent"] = workContent ? json(sstr(*workContent)) : json(nullptr);
    j["expiryDate"] = expiryDate ? json(sstr(expiryDate->toString(kDatePattern))) : json(nullptr);
    return jsonText(j);
}

LoginData LoginData::fromJson(const json &map)
{
    if (!map.is_object())
        throw AppError(QStringLiteral("the stored record is not a JSON object"));
    LoginData r;
    r.token = jsonString(map, "token");
    r.user = jsonString(map, "user");
    r.id = jsonInt(map, "id");
    r.classId = jsonInt(map, "classId");
    r.themeName = jsonString(map, "themeName");
    r.examCode = jsonString(map, "examCode");
    r.workContent = jsonOptString(map, "workContent");
    if (const auto text = jsonOptString(map, "expiryDate")) {
        QDateTime parsed = QDateTime::fromString(*text, kDatePattern);
        if (!parsed.isValid())
            throw AppError(QStringLiteral("expiryDate \"%1\" does not match %2").arg(*text, kDatePattern));
        parsed.setTimeSpec(Qt::LocalTime);
        r.expiryDate = parsed;
    }
    return r;
}
