#pragma once

#include <QLoggingCategory>

// Failures of what the home screen starts and does not wait for.
Q_DECLARE_LOGGING_CATEGORY(lcHome)
