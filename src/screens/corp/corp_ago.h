#pragma once

#include <QDateTime>
#include <QString>

namespace corvane {

// How long ago a device was last seen, as the employees page words it:
// "только что", "N мин назад", "N ч назад" or "N дн назад".
QString ago(const QDateTime &lastSeen, const QDateTime &now);

} // namespace corvane
