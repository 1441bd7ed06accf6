/*
 * Defines the "corvane.api" logging category used by the API code.
 */
#include "api/api_log.h"

Q_LOGGING_CATEGORY(lcApi, "corvane.api")
