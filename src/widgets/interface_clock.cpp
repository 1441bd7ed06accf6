/*
 * Hands out one function-local static clock, built on the first call.
 */
#include "widgets/interface_clock.h"

#include "platform/real_clock.h"

namespace corvane {

Clock &interfaceClock()
{
    static RealClock clock;
    return clock;
}

} // namespace corvane
