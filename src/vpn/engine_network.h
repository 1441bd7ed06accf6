#pragma once

#include "platform/clock.h"
#include "platform/service_config.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace corvane {

// The two network questions the core engine asks, behind one interface so
// that its state machine runs in virtual time in tests.
class EngineNetwork {
public:
    virtual ~EngineNetwork() = default;

    // Whether a TCP connection to 127.0.0.1:`port` opens within `limit`; an
    // opened connection is closed at once.
    virtual QCoro::Task<bool> portOpens(quint16 port, Millis limit) = 0;
    // probeInternet over the configured targets.
    virtual QCoro::Task<bool> internetWorks(std::optional<QString> proxy, Millis timeout) = 0;
};

// The real network: loopback sockets and the service's probe targets.
class QtEngineNetwork final : public EngineNetwork {
public:
    QtEngineNetwork(Clock &clock, ServiceConfig service)
        : m_clock(clock)
        , m_service(std::move(service))
    {
    }

    QCoro::Task<bool> portOpens(quint16 port, Millis limit) override;
    QCoro::Task<bool> internetWorks(std::optional<QString> proxy, Millis timeout) override;

private:
    Clock &m_clock;
    ServiceConfig m_service;
};

} // namespace corvane
