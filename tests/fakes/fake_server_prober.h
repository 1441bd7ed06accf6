#pragma once

#include "platform/clock.h"
#include "probes/server_prober.h"

#include <QHash>

namespace corvane {

// Answers probes from a script, per share link, after an optional delay on
// the clock (virtual time with FakeClock). Unscripted links answer empty:
// unreachable for ping, not a REALITY server for realCheck. The answer is
// read when the probe starts. Counts every call.
class FakeServerProber final : public ServerProber {
public:
    explicit FakeServerProber(Clock &clock)
        : m_clock(clock)
    {
    }

    void scriptPing(const QString &link, std::optional<int> delayMs, Millis after = Millis(0));
    void scriptRealCheck(const QString &link, std::optional<bool> ok, Millis after = Millis(0));

    int pingCalls(const QString &link) const { return m_pingCalls.value(link); }
    int realCheckCalls(const QString &link) const { return m_realCheckCalls.value(link); }
    int totalPingCalls() const;
    // Probes started and not yet answered.
    int running() const { return m_running; }

    QCoro::Task<std::optional<int>> ping(VpnServer server) override;
    QCoro::Task<std::optional<bool>> realCheck(VpnServer server) override;

private:
    template<typename T> struct Scripted {
        std::optional<T> answer;
        Millis after { 0 };
    };
    template<typename T> QCoro::Task<std::optional<T>> answer(Scripted<T> scripted);

    Clock &m_clock;
    QHash<QString, Scripted<int>> m_pings;
    QHash<QString, Scripted<bool>> m_realChecks;
    QHash<QString, int> m_pingCalls;
    QHash<QString, int> m_realCheckCalls;
    int m_running = 0;
};

} // namespace corvane
