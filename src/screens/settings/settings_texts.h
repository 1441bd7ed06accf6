#pragma once

#include "api/records/corp.h"
#include "state/route_mode.h"

#include <QList>
#include <QString>

namespace corvane {

// "n приложение/приложения/приложений" with the word agreeing with n.
QString appsPlural(int n);

// What the employees tile says: owned accounts against the seat limit when
// the plan has seats, else the devices all wards use against their limits.
QString corpSubtitle(const QList<CorpWard> &wards, qint64 seats);

// The line under the settings; just the product name while the package
// facts are unknown.
QString versionLine(const QString &versionName, const QString &buildNumber);

// The description under a route-mode option; the custom one counts the
// programs that go around the tunnel.
QString routeModeDescription(RouteMode mode, int directAppCount);

} // namespace corvane
