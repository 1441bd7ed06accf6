#pragma once

#include "vpn/engine_network.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace corvane {

// The core's port and the connectivity probe as a test scripts them, in
// virtual time.
class FakeEngineNetwork final : public EngineNetwork {
public:
    explicit FakeEngineNetwork(Clock &clock)
        : m_clock(clock)
    {
    }

    QCoro::Task<bool> portOpens(quint16 port, Millis limit) override
    {
        ports << port;
        portLimits << limit;
        const bool open = opensAtAttempt > 0 && ports.size() >= opensAtAttempt;
        // A closed loopback port refuses at once.
        co_await m_clock.sleep(open ? Millis { 1 } : refusalTime);
        co_return open;
    }

    QCoro::Task<bool> internetWorks(std::optional<QString> proxy, Millis timeout) override
    {
        probes << proxy.value_or(QStringLiteral("direct"));
        probeTimeouts << timeout;
        const int number = int(probes.size());
        co_await m_clock.sleep(std::min(probeTime, timeout));
        co_return probeAnswer ? probeAnswer(number) : false;
    }

    // The port accepts from this attempt on (1-based); 0: never.
    int opensAtAttempt = 1;
    Millis refusalTime { 1 };
    // Answer of probe number n (1-based); no function: every probe fails.
    std::function<bool(int)> probeAnswer = [](int) { return true; };
    Millis probeTime { 10 };

    QList<quint16> ports;
    QList<Millis> portLimits;
    QStringList probes;
    QList<Millis> probeTimeouts;

private:
    Clock &m_clock;
};

} // namespace corvane
