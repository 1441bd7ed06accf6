/*
 * Turns a delay into the badge's text, colour and spinner.
 */
#include "screens/home/ping_badge.h"

namespace corvane {

namespace {

const QColor kUnknown(0x66739A);
const QColor kShort(0x2FD483);
const QColor kMedium(0xE8B93C);
const QColor kLong(0xFF6B6B);

} // namespace

PingBadge PingBadge::of(std::optional<int> delayMs, bool measuring)
{
    if (!delayMs)
        return { measuring, QStringLiteral("—"), kUnknown };
    // Upper bounds are exclusive: 79 gives kShort, 80 and 179 give kMedium, 180 gives kLong.
    const QColor color = *delayMs < 80 ? kShort : *delayMs < 180 ? kMedium : kLong;
    return { false, QString::number(*delayMs) + QStringLiteral(" мс"), color };
}

} // namespace corvane
