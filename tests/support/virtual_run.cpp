/*
 * Waits in real time with the Qt event loop running.
 */
#include "virtual_run.h"

#include <QTest>

namespace corvane::test {

bool pumpUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, int(hangLimit.count()));
}

} // namespace corvane::test
