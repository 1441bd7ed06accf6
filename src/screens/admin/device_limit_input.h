#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The device-limit dialog's field read as a limit: a whole decimal number
// from 1 to 100, an optional sign and surrounding spaces allowed; anything
// else is none and keeps the dialog open.
std::optional<qint64> deviceLimitFromInput(const QString &input);

} // namespace corvane
