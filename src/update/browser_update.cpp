/*
 * Opens the update's address through the desktop and finishes; neither callback is called, and a
 * refusal to open throws Failure.
 */
#include "update/browser_update.h"

#include "common/failure.h"
#include "platform/desktop.h"

namespace corvane {

QCoro::Task<> BrowserUpdate::downloadAndInstall(AppUpdate update, UpdateProgress, BeforeExit)
{
    if (!m_desktop.openUrl(QUrl(update.url)))
        throw Failure(QStringLiteral("Не удалось открыть страницу загрузки"));
    co_return;
}

} // namespace corvane
