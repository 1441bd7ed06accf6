#pragma once

#include "platform/clock.h"
#include "probes/concurrency_gate.h"
#include "probes/server_prober.h"

namespace corvane {

struct ProbeLimits {
    Millis connect = 3s; // each ping attempt's TCP connect
    Millis realConnect = 4s; // the real check's TCP connect
    Millis handshake = 4s; // the real check's TLS handshake
    // Sockets open at once across all probes; a pass over a long list waits
    // its turn at the gate instead of running out of file descriptors. The
    // limits above start only once a probe is through the gate.
    int maxOpenSockets = 96;
};

// Probes over real sockets: a ping is up to two TCP connects (nothing is
// sent), the real check a TLS handshake under the camouflage name. Every
// socket is gone before its probe answers. Must outlive its probes.
class SocketServerProber final : public ServerProber {
public:
    explicit SocketServerProber(Clock &clock, ProbeLimits limits = {});

    QCoro::Task<std::optional<int>> ping(VpnServer server) override;
    QCoro::Task<std::optional<bool>> realCheck(VpnServer server) override;

private:
    QCoro::Task<std::optional<int>> pingOnce(VpnServer server);

    Clock &m_clock;
    const ProbeLimits m_limits;
    ConcurrencyGate m_gate;
};

} // namespace corvane
