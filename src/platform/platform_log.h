#pragma once

#include <QLoggingCategory>

// Everything the platform layer has to say: fallbacks it took, files it set
// aside, writes that failed. Never a secret.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
