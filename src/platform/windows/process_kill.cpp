/*
 * Ends a process by its id and reports whether Windows accepted the request, not whether the
 * process has finished exiting.
 */
#include "platform/process_kill.h"

#include <windows.h>

#include <limits>

namespace corvane {

bool killProcess(qint64 pid)
{
    // Without the upper bound, 4294967300 would be cast to 4 and name another process.
    if (pid <= 0 || pid > qint64(std::numeric_limits<DWORD>::max()))
        return false;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool ended = TerminateProcess(process, 1) != 0;
    CloseHandle(process);
    return ended;
}

} // namespace corvane
