/*
 * Builds the fixed list of cards for the home screen's tour, each pairing the key of a control
 * with the Russian title and body shown for it.
 */
#include "screens/tour/tour_step.h"

namespace corvane {

// The list is put together anew on each call, and the caller owns the result.
QList<TourStep> homeTourSteps()
{
    // The order here is the order of the stops. A key is a plain string that has to equal a
    // control's objectName, so renaming the control means changing it here too; the compiler
    // cannot notice a mismatch.
    return {
        { QStringLiteral("tourRing"), QStringLiteral("Главная кнопка"),
            QStringLiteral("Нажмите START — VPN включится. Нажмите ещё раз (STOP) — выключится. Зелёный цвет значит "
                           "«защищено».") },
        { QStringLiteral("tourWhitelist"), QStringLiteral("Обход белых списков"),
            QStringLiteral("Если мобильный интернет пускает только на «разрешённые» сайты — включите этот "
                           "переключатель. Сервер подберётся сам. В обычное время держите выключенным: так быстрее.") },
        { QStringLiteral("tourServerCard"), QStringLiteral("Выбор сервера"),
            QStringLiteral("Здесь страна, через которую идёт интернет. По умолчанию приложение само выбирает сервер с "
                           "наименьшей задержкой.") },
        { QStringLiteral("tourSettings"), QStringLiteral("Настройки и маршрут"),
            QStringLiteral("В настройках выбирается, что идёт мимо VPN: «Умный» (банки и российские сайты напрямую), "
                           "«Свой» (вы выбираете приложения) или «Выключен» (всё через VPN). Там же поддержка.") },
        { QStringLiteral("tourSubscription"), QStringLiteral("Ваша подписка"),
            QStringLiteral("Сколько дней осталось и сколько устройств подключено.") },
    };
}

} // namespace corvane
