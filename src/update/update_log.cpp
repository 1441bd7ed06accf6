/*
 * Defines the category behind lcUpdate; logging rules select it as corvane.update.
 */
#include "update/update_log.h"

Q_LOGGING_CATEGORY(lcUpdate, "corvane.update")
