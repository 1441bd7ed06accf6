/*
 * Implements the Clock interface with a private driver object and an elapsed timer.
 */
#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>
#include <QHash>

namespace corvane {

// Qt-timer backed clock for the running product.
class RealClock final : public Clock {
public:
    RealClock();
    // Has to be defined where Driver is complete, because unique_ptr cannot delete an incomplete
    // type.
    ~RealClock() override;

    qint64 now() const override;
    QDateTime wallNow() const override;
    TimerId schedule(Millis delay, Millis period, std::function<void()> callback) override;
    void unschedule(TimerId id) override;

private:
    class Driver;
    std::unique_ptr<Driver> m_driver;
    QElapsedTimer m_elapsed;
};

} // namespace corvane
