/*
 * Answers probes from scripts held per link. ping() and realCheck() are plain functions that count
 * the call, copy the script and hand it to answer(), the coroutine that waits and replies.
 */
#include "fake_server_prober.h"

#include <numeric>

namespace corvane {

void FakeServerProber::scriptPing(const QString &link, std::optional<int> delayMs, Millis after)
{
    m_pings.insert(link, { delayMs, after });
}

void FakeServerProber::scriptRealCheck(const QString &link, std::optional<bool> ok, Millis after)
{
    m_realChecks.insert(link, { ok, after });
}

int FakeServerProber::totalPingCalls() const
{
    return std::accumulate(m_pingCalls.begin(), m_pingCalls.end(), 0);
}

template<typename T> QCoro::Task<std::optional<T>> FakeServerProber::answer(Scripted<T> scripted)
{
    ++m_running;
    if (scripted.after.count() > 0)
        co_await m_clock.sleep(scripted.after);
    --m_running;
    co_return scripted.answer;
}

QCoro::Task<std::optional<int>> FakeServerProber::ping(VpnServer server)
{
    ++m_pingCalls[server.link];
    // A link with no script yields a default entry: an empty answer and no wait.
    return answer(m_pings.value(server.link));
}

QCoro::Task<std::optional<bool>> FakeServerProber::realCheck(VpnServer server)
{
    ++m_realCheckCalls[server.link];
    return answer(m_realChecks.value(server.link));
}

} // namespace corvane
