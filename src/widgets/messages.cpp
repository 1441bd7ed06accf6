#include "widgets/messages.h"

#include "widgets/interface_clock.h"

namespace corvane {

Messages::Messages(QObject *parent)
    : TransientMessages(interfaceClock(), parent)
{
}

} // namespace corvane
