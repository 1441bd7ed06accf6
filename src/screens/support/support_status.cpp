/*
 * Maps a ticket status to its chip label and colour name by exact, case-sensitive comparison, so
 * "Resolved" gets the open look.
 */
#include "screens/support/support_status.h"

namespace corvane {

SupportStatusLook supportStatusLook(const QString &status)
{
    if (status == QLatin1String("resolved"))
        return { QStringLiteral("Решено"), QStringLiteral("success") };
    if (status == QLatin1String("in_progress"))
        return { QStringLiteral("В работе"), QStringLiteral("warning") };
    return { QStringLiteral("Открыто"), QStringLiteral("accent") };
}

} // namespace corvane
