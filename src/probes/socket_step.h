#pragma once

#include "platform/clock.h"

#include <QAbstractSocket>

#include <memory>

namespace corvane {

enum class SocketOutcome {
    succeeded,
    refused, // the host answered the connect with a refusal
    failed, // any other socket error, or the peer went away
    timedOut,
};

struct SocketResult {
    SocketOutcome outcome;
    qint64 elapsedMs; // from the step's start to the moment it ended
};

// One step of a socket (connecting, a TLS handshake) raced against a time
// limit on the clock. Refusals end it at once rather than at the limit. The
// coroutine resumes from the event loop, never inside the socket's own
// signal, so the caller may destroy the socket right away.
//
//   auto step = SocketStep::watch(clock, socket);   // the stopwatch starts
//   connect(socket, &QAbstractSocket::connected, socket, [step] { step->succeed(); });
//   socket->connectToHost(host, port);
//   SocketResult result = co_await step->until(limit);
class SocketStep {
public:
    static std::shared_ptr<SocketStep> watch(Clock &clock, QAbstractSocket *socket);
    ~SocketStep();

    // For the signal that means the step is done.
    void succeed() { settle(SocketOutcome::succeeded); }
    // Ends the step as failed now, for a prober that is closing down.
    void abandon() { settle(SocketOutcome::failed); }
    // Arms the limit and waits for the outcome.
    QCoro::Task<SocketResult> until(Millis limit);

private:
    explicit SocketStep(Clock &clock);
    void settle(SocketOutcome outcome);

    class Awaiter;

    Clock &m_clock;
    const qint64 m_start;
    std::optional<SocketResult> m_result;
    std::coroutine_handle<> m_waiter;
    Clock::TimerId m_limitTimer = 0;
};

} // namespace corvane
