/*
 * Composes the settings page's Russian strings from plain arguments and keeps no state.
 * routeModeDescription() relies on appsPlural() for the custom mode's count.
 */
#include "screens/settings/settings_texts.h"

namespace corvane {

QString appsPlural(int n)
{
    const int lastDigit = n % 10;
    const int lastTwo = n % 100;
    // This form is the default and covers 0, 5 to 9 and the teens: 21 becomes "приложение" and 22
    // "приложения", while 11 and 12 keep it.
    QString word = QStringLiteral("приложений");
    if (lastDigit == 1 && lastTwo != 11)
        word = QStringLiteral("приложение");
    else if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = QStringLiteral("приложения");
    return QString::number(n) + QLatin1Char(' ') + word;
}

QString corpSubtitle(const QList<CorpWard> &wards, qint64 seats)
{
    if (seats > 0) {
        qint64 owned = 0;
        for (const auto &ward : wards)
            owned += ward.owned ? 1 : 0;
        return QStringLiteral("Учётки сотрудников: %1 из %2").arg(owned).arg(seats);
    }
    // Without seats, devices are summed over all wards, owned or not: 1 of 3 and 2 of 5 read "3 из
    // 8".
    qint64 used = 0;
    qint64 limit = 0;
    for (const auto &ward : wards) {
        used += ward.devicesUsed;
        limit += ward.devicesLimit;
    }
    return QStringLiteral("Устройства сотрудников: %1 из %2").arg(used).arg(limit);
}

QString versionLine(const QString &versionName, const QString &buildNumber)
{
    const QString product = QStringLiteral("Corvane VPN");
    // An empty version name drops the build number too, even if one was given.
    if (versionName.isEmpty())
        return product;
    return product + QLatin1Char(' ') + versionName + QStringLiteral(" (сборка ") + buildNumber + QLatin1Char(')');
}

QString routeModeDescription(RouteMode mode, int directAppCount)
{
    switch (mode) {
    case RouteMode::smart:
        return QStringLiteral(
            "Банки, Госуслуги и российские сайты — напрямую, YouTube, Instagram и остальное — через VPN");
    case RouteMode::custom:
        return directAppCount >= 1 ? QStringLiteral("Мимо VPN: ") + appsPlural(directAppCount)
                                   : QStringLiteral("Вы сами выбираете приложения, которые идут мимо VPN");
    case RouteMode::off:
        return QStringLiteral("Весь трафик идёт через VPN");
    }
    // Reached only by a value outside the cases above.
    return {};
}

} // namespace corvane
