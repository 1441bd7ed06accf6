#pragma once

#include "platform/clock.h"
#include "probes/concurrency_gate.h"
#include "probes/server_prober.h"
#include "probes/socket_step.h"

#include <memory>
#include <vector>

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

    // For closing the application: probes under way end at once as failed
    // (their callers resume from the event loop) and later ones fail without
    // touching the network. idle() tells when the last one has answered.
    void shutdown();
    bool idle() const { return m_running == 0; }

private:
    QCoro::Task<std::optional<int>> pingOnce(VpnServer server);
    QCoro::Task<SocketResult> connectWithin(QAbstractSocket *socket, const VpnServer &server, Millis limit);
    std::shared_ptr<SocketStep> watch(QAbstractSocket *socket);

    // Counts a probe as running for as long as it lives.
    class Running {
    public:
        explicit Running(int &count)
            : m_count(count)
        {
            ++m_count;
        }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
        ~Running() { --m_count; }

    private:
        int &m_count;
    };

    Clock &m_clock;
    const ProbeLimits m_limits;
    ConcurrencyGate m_gate;
    bool m_closing = false;
    int m_running = 0;
    std::vector<std::weak_ptr<SocketStep>> m_steps;
};

} // namespace corvane
