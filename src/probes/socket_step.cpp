/*
 * Turns socket signals, a clock timer and an outside abandon into one result that a coroutine can
 * await. Whichever reaches settle first fixes the outcome and the elapsed time. The signal
 * handlers and the caller share ownership of the step, and it has room for a single waiting
 * coroutine.
 */
#include "probes/socket_step.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace corvane {

class SocketStep::Awaiter {
public:
    explicit Awaiter(SocketStep &step)
        : m_step(step)
    {
    }
    // A result that is already there must not suspend the caller, because settle does nothing the
    // second time and would never resume it.
    bool await_ready() const noexcept { return m_step.m_result.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { m_step.m_waiter = handle; }
    void await_resume() const noexcept { }

private:
    SocketStep &m_step;
};

std::shared_ptr<SocketStep> SocketStep::watch(Clock &clock, QAbstractSocket *socket)
{
    std::shared_ptr<SocketStep> step(new SocketStep(clock));
    // The connections die with the socket; until then they keep the step alive.
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [step](QAbstractSocket::SocketError error) {
        step->settle(error == QAbstractSocket::ConnectionRefusedError ? SocketOutcome::refused : SocketOutcome::failed);
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [step] { step->settle(SocketOutcome::failed); });
    return step;
}

SocketStep::SocketStep(Clock &clock)
    : m_clock(clock)
    , m_start(clock.now())
{
}

// The timer's callback holds a bare pointer to this step, so the timer must not outlive it.
SocketStep::~SocketStep()
{
    if (m_limitTimer != 0)
        m_clock.unschedule(m_limitTimer);
}

QCoro::Task<SocketResult> SocketStep::until(Millis limit)
{
    if (!m_result) {
        // Time since the step was created counts against the limit: 3000 ms with 200 ms gone
        // leaves 2800. An overdue limit becomes 0, not a negative delay.
        const qint64 left = std::max<qint64>(0, limit.count() - (m_clock.now() - m_start));
        m_limitTimer = m_clock.schedule(Millis(left), Millis(0), [this] {
            // The timer has just fired, so its id is cleared first and settle does not try to
            // unschedule it.
            m_limitTimer = 0;
            settle(SocketOutcome::timedOut);
        });
        Awaiter awaiter(*this);
        co_await awaiter;
    }
    co_return *m_result;
}

void SocketStep::settle(SocketOutcome outcome)
{
    // One event can raise several signals, such as an error followed by a disconnect; the first
    // one decides, so a refusal stays a refusal.
    if (m_result)
        return;
    m_result = SocketResult { outcome, m_clock.now() - m_start };
    if (m_limitTimer != 0) {
        m_clock.unschedule(m_limitTimer);
        m_limitTimer = 0;
    }
    // Resumed from the application object's queue: the socket may be
    // destroyed by the resumed coroutine, so it must not be the receiver.
    if (const auto waiter = std::exchange(m_waiter, nullptr))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace corvane
