#pragma once

#include "common/failure.h"
#include "discovery/program_discovery.h"
#include "platform/clock.h"

#include <optional>

namespace corvane {

// Answers the programs the test decides, after `delay` of the given clock's
// time, or fails with `failure` when set.
class FakeProgramDiscovery final : public ProgramDiscovery {
public:
    explicit FakeProgramDiscovery(Clock &clock)
        : m_clock(clock)
    {
    }

    QCoro::Task<QList<InstalledApp>> loadInstalledApps() override
    {
        ++loads;
        // Copies: the test may change the answer while this one waits.
        const QList<InstalledApp> answer = apps;
        const std::optional<QString> failed = failure;
        if (delay > Millis(0))
            co_await m_clock.sleep(delay);
        if (failed)
            throw Failure(*failed);
        co_return answer;
    }

    QList<InstalledApp> apps;
    std::optional<QString> failure;
    Millis delay { 0 };
    int loads = 0;

private:
    Clock &m_clock;
};

} // namespace corvane
