/*
 * Feeds the update card from two sources: the offer held in the application state and the download
 * this model runs. m_progress doubles as the running flag: empty means idle, zero means started
 * with no fraction known, anything above is the share done. update() starts run() detached, which
 * moves through these values and, while the model lives, ends back at empty whether the install
 * succeeds, is refused or fails.
 */
#include "screens/home/update_card_model.h"

#include "common/detached.h"
#include "common/failure.h"
#include "platform/desktop.h"
#include "screens/home/home_log.h"
#include "state/app_state.h"
#include "update/update_cancelled.h"
#include "update/updater.h"

#include <QPointer>

#include <cmath>

namespace corvane {

UpdateCardModel::UpdateCardModel(HomeContext context, Updater &updater, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_updater(updater)
{
    connect(&context.state, &AppState::changed, this, &UpdateCardModel::changed);
}

bool UpdateCardModel::shown() const
{
    return m_context.state.update().has_value();
}

QString UpdateCardModel::title() const
{
    const auto update = m_context.state.update();
    return QStringLiteral("Доступно обновление ") + (update ? update->version : QString());
}

QString UpdateCardModel::hint() const
{
    return m_hint.value_or(QStringLiteral(
        "Скачается и установится само, приложение перезапустится. Windows один раз спросит разрешение"));
}

QString UpdateCardModel::progressText() const
{
    if (!m_progress || *m_progress == 0.0)
        return QStringLiteral("Скачивание…");
    return QStringLiteral("Скачивание… %1%").arg(std::lround(*m_progress * 100));
}

void UpdateCardModel::setProgress(std::optional<double> progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT changed();
}

void UpdateCardModel::update()
{
    runDetached(run(), lcHome(), "update");
}

void UpdateCardModel::dismiss()
{
    m_context.state.dismissUpdate();
}

QCoro::Task<> UpdateCardModel::run()
{
    // A copy, so the offer stays usable across the download even if the state drops it.
    const auto offered = m_context.state.update();
    // While the bar shows there is no button to press again.
    if (!offered || m_progress)
        co_return;
    // Cleared without a signal of its own; the one from setProgress() publishes both changes.
    m_hint.reset();
    setProgress(0.0);
    QPointer<UpdateCardModel> self(this);
    // Taken out before the wait, since members can't be read once the model is gone.
    AppState &state = m_context.state;
    Desktop &desktop = m_context.desktop;
    const auto progress = [self](std::optional<double> fraction) {
        // An unknown fraction becomes zero, because an empty value would mean idle and bring the
        // button back in mid-download.
        if (self)
            self->setProgress(fraction.value_or(0.0));
    };
    try {
        co_await m_updater.downloadAndInstall(*offered, progress, [&state] { return state.stopVpn(); });
    } catch (const UpdateCancelled &) {
        if (self)
            m_hint = refusedHint;
    } catch (const std::exception &e) {
        qCInfo(lcHome) << "update failed, opening the download page:" << e.what();
        if (!desktop.openUrl(QUrl(offered->url))) {
            // The throw skips the reset at the end, so progress is cleared here first.
            if (self)
                setProgress(std::nullopt);
            throw Failure(QStringLiteral("Не удалось открыть браузер"));
        }
    }
    if (self)
        setProgress(std::nullopt);
}

} // namespace corvane
