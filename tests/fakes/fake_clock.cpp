/*
 * Keeps virtual time in a millisecond counter that moves only inside advance and runUntilIdle, so
 * timers fire without real waiting. Both take the earliest queued entry, set the counter to its
 * due time, run its callback and deliver pending Qt events before the next. The queue and the
 * id-to-key map must change together, since cancelling a timer finds its queue entry through that
 * map.
 */
#include "fake_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace corvane {

FakeClock::FakeClock(QDateTime wallStart)
    : m_wallStart(std::move(wallStart))
{
}

Clock::TimerId FakeClock::schedule(Millis delay, Millis period, std::function<void()> callback)
{
    const TimerId id = ++m_nextId;
    const Key key { m_now + std::max<qint64>(0, delay.count()), ++m_sequence };
    // Re-arming copies the Entry, so the shared pointer lets every tick run the same function
    // object and keep its captured state.
    m_queue.emplace(key, Entry { id, period, std::make_shared<std::function<void()>>(std::move(callback)) });
    m_keys.emplace(id, key);
    return id;
}

void FakeClock::unschedule(TimerId id)
{
    const auto it = m_keys.find(id);
    if (it == m_keys.end())
        return;
    m_queue.erase(it->second);
    m_keys.erase(it);
}

void FakeClock::flushEvents()
{
    auto *app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    auto *dispatcher = app->thread()->eventDispatcher();
    // Events posted during one round are only delivered by the next, so keep
    // going until a round finds nothing to do.
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are requested by type because a plain sendPostedEvents can leave them
        // queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dispatcher == nullptr || !dispatcher->processEvents(QEventLoop::ExcludeUserInputEvents))
            return;
    }
}

bool FakeClock::fireNext(qint64 until)
{
    if (m_queue.empty() || m_queue.begin()->first.due > until)
        return false;
    auto node = m_queue.extract(m_queue.begin());
    const Key key = node.key();
    Entry entry = std::move(node.mapped());
    m_now = std::max(m_now, key.due);
    if (entry.period.count() > 0) {
        // Re-arm before the tick so the tick may stop or restart its own timer.
        const Key next { m_now + entry.period.count(), ++m_sequence };
        m_queue.emplace(next, entry);
        m_keys[entry.id] = next;
    } else {
        m_keys.erase(entry.id);
    }
    auto callback = entry.callback;
    (*callback)();
    flushEvents();
    return true;
}

// With a 30 ms periodic timer set at 0, advancing by 100 fires at 30, 60 and 90, then leaves the
// time at 100.
void FakeClock::advance(Millis by)
{
    if (m_advancing)
        qFatal("FakeClock::advance called from inside a timer");
    m_advancing = true;
    flushEvents();
    const qint64 target = m_now + by.count();
    while (fireNext(target)) { }
    m_now = target;
    m_advancing = false;
}

bool FakeClock::hasOneShot() const
{
    for (const auto &[key, entry] : m_queue) {
        if (entry.period.count() <= 0)
            return true;
    }
    return false;
}

// Periodic timers tick only while a one-shot is pending. Time stays at the last firing, and false
// means a one-shot lies beyond the limit.
bool FakeClock::runUntilIdle(Millis limit)
{
    if (m_advancing)
        qFatal("FakeClock::runUntilIdle called from inside a timer");
    m_advancing = true;
    flushEvents();
    const qint64 target = m_now + limit.count();
    while (hasOneShot() && fireNext(target)) { }
    const bool idle = !hasOneShot();
    m_advancing = false;
    return idle;
}

} // namespace corvane
