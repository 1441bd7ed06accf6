#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QQueue>
#include <QString>

namespace corvane {

// Short notices shown one at a time at the bottom of the page, each for four
// seconds; notices that arrive meanwhile wait their turn.
class TransientMessages : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString current READ current NOTIFY changed)
    Q_PROPERTY(bool showing READ showing NOTIFY changed)

public:
    static constexpr Millis shownFor = 4s;

    explicit TransientMessages(Clock &clock, QObject *parent = nullptr);
    ~TransientMessages() override;

    QString current() const { return m_current; }
    bool showing() const { return !m_current.isEmpty(); }
    int waiting() const { return int(m_waiting.size()); }

    // Empty texts are ignored: they would show as an empty bar.
    Q_INVOKABLE void show(const QString &text);
    // Hides the current notice at once; the next one, if any, follows.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    void stopTimer();
    void showNext();

    Clock &m_clock;
    QQueue<QString> m_waiting;
    QString m_current;
    Clock::TimerId m_timer = 0;
};

} // namespace corvane
