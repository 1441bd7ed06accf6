/*
 * Translates route modes to names and back by walking one table, so both directions agree and a
 * new mode needs only a row there. A value without a row gives an empty string; matching is
 * case-sensitive, so "Smart" finds nothing.
 */
#include "state/route_mode.h"

#include <array>
#include <utility>

namespace corvane {

namespace {

// The order matters: names are compared in this order.
constexpr std::array<std::pair<RouteMode, const char *>, 3> kNames { {
    { RouteMode::smart, "smart" },
    { RouteMode::custom, "custom" },
    { RouteMode::off, "off" },
} };

} // namespace

QString routeModeName(RouteMode mode)
{
    for (const auto &[value, name] : kNames) {
        if (value == mode)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<RouteMode> routeModeFromName(const QString &name)
{
    for (const auto &[value, text] : kNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

} // namespace corvane
