#pragma once

#include "platform/clock.h"

#include <map>
#include <optional>

namespace corvane {

// Virtual time. Nothing moves until a test calls advance() or
// runUntilIdle(); timers due at the same moment fire in the order they
// were scheduled, and after every timer posted Qt events are flushed so a
// queued signal answered in between lands at the same virtual instant.
// Construct it after the QCoreApplication.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime wallStart = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC));

    qint64 now() const override { return m_now; }
    QDateTime wallNow() const override { return m_wallStart.addMSecs(m_now); }
    TimerId schedule(Millis delay, Millis period, std::function<void()> callback) override;
    void unschedule(TimerId id) override;

    // Moves time forward by `by`, firing every timer due up to and including
    // the target moment.
    void advance(Millis by);
    // Fires one-shot timers until none is left (periodic timers alone are
    // not pending work); answers false if `limit` of virtual time ran out.
    bool runUntilIdle(Millis limit = std::chrono::hours(24 * 7));
    // When the earliest timer is due, if any.
    std::optional<qint64> nextDue() const
    {
        return m_queue.empty() ? std::nullopt : std::optional<qint64>(m_queue.begin()->first.due);
    }
    // Number of timers still scheduled.
    int pendingTimers() const { return int(m_queue.size()); }
    // Delivers posted and deferred-delete events until none is left.
    static void flushEvents();

private:
    struct Key {
        qint64 due;
        quint64 sequence;
        bool operator<(const Key &o) const { return due != o.due ? due < o.due : sequence < o.sequence; }
    };
    struct Entry {
        TimerId id;
        Millis period;
        std::shared_ptr<std::function<void()>> callback;
    };
    bool fireNext(qint64 until);
    bool hasOneShot() const;

    QDateTime m_wallStart;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
    TimerId m_nextId = 0;
    bool m_advancing = false;
    std::map<Key, Entry> m_queue;
    std::map<TimerId, Key> m_keys;
};

} // namespace corvane
