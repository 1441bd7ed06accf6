/*
 * Runs a queue of notices on the clock: showNext() takes the next one when the current one times
 * out or is dismissed.
 */
#include "kit/transient_messages.h"

namespace corvane {

TransientMessages::TransientMessages(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

TransientMessages::~TransientMessages()
{
    // The scheduled callback captures this object, so it must not outlive it.
    stopTimer();
}

void TransientMessages::show(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    m_waiting.enqueue(text);
    if (!showing())
        showNext();
}

void TransientMessages::dismiss()
{
    stopTimer();
    showNext();
}

void TransientMessages::stopTimer()
{
    if (m_timer != 0)
        m_clock.unschedule(std::exchange(m_timer, 0));
}

void TransientMessages::showNext()
{
    m_current = m_waiting.isEmpty() ? QString() : m_waiting.dequeue();
    if (showing()) {
        m_timer = m_clock.schedule(shownFor, 0ms, [this] {
            // This timer has fired, so stopTimer() must no longer find its id.
            m_timer = 0;
            showNext();
        });
    }
    Q_EMIT changed();
}

} // namespace corvane
