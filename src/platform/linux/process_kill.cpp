#include "platform/process_kill.h"

#include <sys/types.h>

#include <csignal>
#include <limits>

namespace corvane {

bool killProcess(qint64 pid)
{
    // A number past pid_t would wrap, possibly into one of the group
    // addresses.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

} // namespace corvane
