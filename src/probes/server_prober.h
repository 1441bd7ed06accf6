#pragma once

#include "servers/vpn_server.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

// Times servers and checks their camouflage handshake, straight from this
// machine. Neither probe throws: every failure collapses into its answer.
// Many probes may run at once.
class ServerProber {
public:
    virtual ~ServerProber() = default;

    // The connect latency in whole milliseconds; empty when unreachable.
    virtual QCoro::Task<std::optional<int>> ping(VpnServer server) = 0;
    // Empty for a server without a REALITY camouflage name; otherwise whether
    // a TLS handshake under that name completes.
    virtual QCoro::Task<std::optional<bool>> realCheck(VpnServer server) = 0;
};

} // namespace corvane
