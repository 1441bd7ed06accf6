/*
 * Gives the system's OEM code page, not an attached console's own setting.
 */
#include "platform/console_text.h"

#include <windows.h>

namespace corvane {

unsigned consoleCodePage()
{
    return GetOEMCP();
}

} // namespace corvane
