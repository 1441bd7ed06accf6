#pragma once

#include "demo_state.h"

#include <QString>

#include <optional>

namespace corvane {

// Empty with `error` set when the file cannot be read or is not a valid state.
std::optional<DemoState> loadStateFile(const QString &path, qint64 now, QString *error);

// The state holds live sign-in tokens: the file is readable by its owner only.
bool saveStateFile(const DemoState &state, const QString &path, QString *error);

bool saveJsonFile(const DemoJson &json, const QString &path, QString *error);

} // namespace corvane
