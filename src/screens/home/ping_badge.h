#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace corvane {

// How a server's delay is shown: a spinner while a pass runs and nothing is
// known yet, otherwise a coloured dot and text.
struct PingBadge {
    bool spinner = false;
    QString text;
    QColor color;

    static PingBadge of(std::optional<int> delayMs, bool measuring);
};

} // namespace corvane
