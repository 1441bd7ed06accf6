#pragma once

#include <QString>

#include <optional>

namespace corvane {

// How traffic is split between the tunnel and the direct route.
enum class RouteMode { smart, custom, off };

QString routeModeName(RouteMode mode);
// The mode with exactly that name, or empty.
std::optional<RouteMode> routeModeFromName(const QString &name);

} // namespace corvane
