/*
 * Writes an account's fields as the Russian lines shown on the list tile, the action sheet and its
 * dialogs. The functions keep no state and take the current time as an argument, so the same input
 * gives the same text. Tile and sheet share the status, expiry and traffic helpers and so word
 * these alike; they differ in how they name an account without an e-mail.
 */
#include "screens/admin/user_texts.h"

#include "screens/admin/admin_dates.h"

namespace corvane {

namespace {

// Binary gigabytes: 1610612736 bytes divide to 1.5 and read "1.50 ГБ".
constexpr qint64 bytesPerGigabyte = 1024LL * 1024 * 1024;
constexpr qint64 microsPerHour = 3'600'000'000LL;
constexpr qint64 microsPerDay = 24 * microsPerHour;

QString telegramTitle(const AdminUser &user, const QString &fallback)
{
    return QStringLiteral("tg:") + (user.telegramId ? QString::number(*user.telegramId) : fallback);
}

} // namespace

QString gigabytesText(qint64 bytes)
{
    // Exactly zero only; a single byte already reads "0.00 ГБ".
    if (bytes == 0)
        return QStringLiteral("0 ГБ");
    return QString::number(double(bytes) / double(bytesPerGigabyte), 'f', 2) + QStringLiteral(" ГБ");
}

QString expireText(const std::optional<QDateTime> &end, const QDateTime &now)
{
    if (!end)
        return QStringLiteral("безлимит");
    // Milliseconds are all QDateTime keeps; counted in microseconds so the
    // day and hour limits read exactly as the service means them.
    const qint64 remaining = now.msecsTo(*end) * 1000;
    // An end equal to `now` is not past yet and falls through to "ещё 0 ч.".
    if (remaining < 0)
        return QStringLiteral("истёк ") + adminShortDate(*end);
    // Integer division drops the started hour: 90 minutes left read "ещё 1 ч.".
    if (remaining < microsPerDay)
        return QStringLiteral("ещё %1 ч.").arg(remaining / microsPerHour);
    // Exactly 24 hours land here as "ещё 1 дн.", and so do 47 hours, since the started day is
    // dropped.
    return QStringLiteral("ещё %1 дн.").arg(remaining / microsPerDay);
}

UserStatusLook userStatusLook(const std::optional<QString> &status)
{
    const QString value = status.value_or(QString());
    if (value == QStringLiteral("active"))
        return { QStringLiteral("активен"), QStringLiteral("success") };
    if (value == QStringLiteral("disabled"))
        return { QStringLiteral("заблокирован"), QStringLiteral("error") };
    if (value == QStringLiteral("expired"))
        return { QStringLiteral("истёк"), QStringLiteral("warning") };
    if (value == QStringLiteral("limited"))
        return { QStringLiteral("лимит трафика"), QStringLiteral("warning") };
    // Reached by a missing status and by any value not listed above, so a new service status shows
    // as "нет данных" until it gets a branch.
    return { QStringLiteral("нет данных"), QStringLiteral("textSecondary") };
}

QString userTileTitle(const AdminUser &user)
{
    return user.email ? *user.email : telegramTitle(user, QStringLiteral("?"));
}

QString userTileSubtitle(const AdminUser &user, const QDateTime &now)
{
    QString line = userStatusLook(user.status).label + QStringLiteral(" · ") + expireText(user.expire, now)
        + QStringLiteral(" · ") + gigabytesText(user.usedTraffic);
    // The tile leaves out the payment part when nothing was paid, whereas the sheet's facts always
    // state the sum.
    if (user.paidTotalRub >= 1)
        line += QStringLiteral(" · %1 ₽").arg(user.paidTotalRub);
    return line;
}

QString userSheetTitle(const AdminUser &user)
{
    if (user.email)
        return *user.email;
    // The id is known to be present in the first case, so the empty fallback is never used.
    return user.telegramId ? telegramTitle(user, {}) : user.marzbanUsername;
}

QStringList userSheetFacts(const AdminUser &user, const QDateTime &now)
{
    QString registered = QStringLiteral("Регистрация: ") + adminShortDate(user.createdAt);
    if (user.onlineAt)
        registered += QStringLiteral(" · Был онлайн: ") + adminShortDate(*user.onlineAt);
    return {
        userStatusLook(user.status).label + QStringLiteral(" · ") + expireText(user.expire, now),
        QStringLiteral("Трафик: ") + gigabytesText(user.usedTraffic)
            + QStringLiteral(" · Оплачено: %1 ₽").arg(user.paidTotalRub),
        QStringLiteral("Устройства: %1 из %2 ").arg(user.devicesUsed).arg(user.devicesLimit)
            + (user.devicesOverride ? QStringLiteral("(персональный лимит)") : QStringLiteral("(по тарифу)")),
        registered,
    };
}

// Skips the Telegram id, unlike the sheet's title: an account without e-mail can be titled "tg:…"
// yet appear in the dialogs under its back-end name.
QString userDialogName(const AdminUser &user)
{
    return user.email.value_or(user.marzbanUsername);
}

} // namespace corvane
