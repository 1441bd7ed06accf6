/*
 * Joins a console and points standard output and error at it, leaving alone a stream that already
 * leads somewhere.
 */
#include "windows_console.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace corvane::host {

namespace {

bool writesSomewhere(FILE *stream)
{
    const int descriptor = _fileno(stream);
    // Both calls answer a negative number when nothing is behind the stream.
    return descriptor >= 0 && _get_osfhandle(descriptor) >= 0;
}

void writeToConsole(FILE *stream)
{
    if (writesSomewhere(stream))
        return;
    FILE *reopened = nullptr;
    // Refused, the stream stays as silent as it was.
    freopen_s(&reopened, "CONOUT$", "w", stream);
}

} // namespace

void attachToParentConsole()
{
    // A new console is opened only if attaching fails and a debugger is present.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole()))
        return;
    writeToConsole(stdout);
    writeToConsole(stderr);
}

} // namespace corvane::host
