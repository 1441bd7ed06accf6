/*
 * Defines the "corvane.vpn" logging category, the name by which logging rules can filter these
 * messages.
 */
#include "vpn/vpn_log.h"

Q_LOGGING_CATEGORY(lcVpn, "corvane.vpn")
