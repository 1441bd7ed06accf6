/*
 * Chooses the updater at compile time, so each build contains one branch and leaves the other
 * branch's argument unused.
 */
#include "update/browser_update.h"
#include "update/self_update.h"

namespace corvane {

std::unique_ptr<Updater> updaterForPlatform(const SelfUpdateContext &context, Desktop &desktop)
{
#ifdef Q_OS_WIN
    Q_UNUSED(desktop)
    return std::make_unique<SelfUpdate>(context);
#else
    Q_UNUSED(context)
    return std::make_unique<BrowserUpdate>(desktop);
#endif
}

} // namespace corvane
