#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

namespace corvane {

// Starts `task` without waiting for it. A discarded task would drop its
// failure silently, so it is caught here and logged under `category`.
void runDetached(QCoro::Task<> task, const QLoggingCategory &category, const char *what);

} // namespace corvane
