/*
 * Gives elapsed time, UTC wall time and timed callbacks on top of Qt's timers. Scheduling goes to
 * a driver object, which receives Qt's timer events, finds the entry that is due and calls its
 * callback from the event loop. Its two hashes must change together: one holds the entries by our
 * id, the other leads from Qt's id back to ours. now() counts milliseconds from construction, so
 * its values compare only within one clock.
 */
#include "platform/real_clock.h"

#include <QTimerEvent>

namespace corvane {

// Qt reuses its timer ids, so our own ids map onto them; a stale cancel then
// finds nothing instead of stopping somebody else's timer.
class RealClock::Driver : public QObject {
public:
    struct Entry {
        int qtTimer = 0;
        Millis period { 0 };
        bool switchedToPeriod = false;
        std::shared_ptr<std::function<void()>> callback;
    };

    Clock::TimerId add(Millis delay, Millis period, std::function<void()> callback)
    {
        // Incremented first, so ids start at 1 and 0 can stand for no timer.
        const auto id = ++m_nextId;
        Entry entry;
        // A negative delay counts as 0 and fires on a coming turn of the event loop.
        entry.qtTimer = startTimer(std::max<qint64>(0, delay.count()), Qt::PreciseTimer);
        entry.period = period;
        entry.callback = std::make_shared<std::function<void()>>(std::move(callback));
        m_byQt.insert(entry.qtTimer, id);
        m_entries.insert(id, std::move(entry));
        return id;
    }

    void remove(Clock::TimerId id)
    {
        const auto it = m_entries.find(id);
        // An id that is 0, already cancelled or already fired as a single shot is ignored.
        if (it == m_entries.end())
            return;
        killTimer(it->qtTimer);
        m_byQt.remove(it->qtTimer);
        m_entries.erase(it);
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const auto id = m_byQt.value(event->timerId(), 0);
        const auto it = m_entries.find(id);
        if (id == 0 || it == m_entries.end()) {
            killTimer(event->timerId());
            return;
        }
        // Sharing the function keeps it alive through its own call, even when the entry is removed
        // below or by the callback itself.
        auto callback = it->callback;
        // Delay 100 with period 0 fires once, and the entry is gone before the callback runs;
        // delay 100 with period 20 fires at about 100, 120 and 140.
        if (it->period.count() <= 0) {
            remove(id);
        } else if (!it->switchedToPeriod) {
            // The first shot used the initial delay; from now on tick at the period.
            killTimer(it->qtTimer);
            m_byQt.remove(it->qtTimer);
            it->qtTimer = startTimer(it->period.count(), Qt::PreciseTimer);
            it->switchedToPeriod = true;
            m_byQt.insert(it->qtTimer, id);
        }
        (*callback)();
    }

private:
    Clock::TimerId m_nextId = 0;
    QHash<Clock::TimerId, Entry> m_entries;
    QHash<int, Clock::TimerId> m_byQt;
};

RealClock::RealClock()
    : m_driver(std::make_unique<Driver>())
{
    m_elapsed.start();
}

RealClock::~RealClock() = default;

qint64 RealClock::now() const
{
    return m_elapsed.elapsed();
}

QDateTime RealClock::wallNow() const
{
    return QDateTime::currentDateTimeUtc();
}

Clock::TimerId RealClock::schedule(Millis delay, Millis period, std::function<void()> callback)
{
    return m_driver->add(delay, period, std::move(callback));
}

void RealClock::unschedule(TimerId id)
{
    m_driver->remove(id);
}

} // namespace corvane
