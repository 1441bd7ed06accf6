#pragma once

#include "api/records/admin_user.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// How the users tab and a user's sheet write an account.

// A byte count in gigabytes with two decimals ("1.50 ГБ"); nothing used
// reads "0 ГБ".
QString gigabytesText(qint64 bytes);

// What is left of a subscription at `now`: "безлимит" without an end,
// "истёк 05.03.25" once past, hours within the last day, else whole days.
QString expireText(const std::optional<QDateTime> &end, const QDateTime &now);

// The status's label and the theme colour it is shown in.
struct UserStatusLook {
    QString label;
    QString colorRole;
};
UserStatusLook userStatusLook(const std::optional<QString> &status);

// The tile's one line: e-mail, else "tg:" and the Telegram id, else "tg:?".
QString userTileTitle(const AdminUser &user);
QString userTileSubtitle(const AdminUser &user, const QDateTime &now);

// The sheet names the account by its back-end name when nothing else is known.
QString userSheetTitle(const AdminUser &user);
QStringList userSheetFacts(const AdminUser &user, const QDateTime &now);

// The account as the dialogs name it: e-mail, else the back-end name.
QString userDialogName(const AdminUser &user);

} // namespace corvane
