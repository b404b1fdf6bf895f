/*
 * Fetches the user guide's link from the configuration when the logic starts, and opens it on
 * request. Loading and failure are published through isLoading and errorMessage.
 */
#include "logic.h"

#include "api/config_api.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "url_launcher.h"

#include <QPointer>
#include <QUrl>

void UserGuideLogic::onInit()
{
    loadUserGuide();
}

QCoro::Task<> UserGuideLogic::loadUserGuide()
{
    QPointer<UserGuideLogic> self(this);
    isLoading = true;
    errorMessage = QString();
    bool failed = false;
    try {
        const json data = co_await ConfigApi::configUserGuide();
        // The object may be destroyed during the await, so self is checked before any member is
        // touched, here and in the handler.
        if (!self)
            co_return;
        if (!data.is_null() && !data.is_object())
            throw AppError(QStringLiteral("The configuration is not an object"));
        // Null data counts as a missing link, not as a failed load, and gets its own message.
        const std::optional<QString> url = data.is_null() ? std::nullopt : jsonOptString(data, "user_guide");
        if (!url)
            errorMessage = QStringLiteral("未获取到用户手册链接");
        else
            userGuideUrl = *url;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        console(QStringLiteral("加载用户手册配置失败: %1").arg(errorText(e)));
        failed = true;
    }
    if (failed)
        errorMessage = QStringLiteral("加载用户手册配置失败");
    isLoading = false;
}

UserGuideLogic::OpenResult UserGuideLogic::openUserGuide() const
{
    const QUrl url(userGuideUrl(), QUrl::TolerantMode);
    // An empty link also ends here, since an empty QUrl is invalid.
    if (!url.isValid())
        return OpenResult::NotAUrl;
    return UrlLauncher::launch(url) ? OpenResult::Opened : OpenResult::CannotOpen;
}
