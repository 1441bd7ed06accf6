/*
 * Reports UTF-8 as the console code page without asking the system.
 */
#include "platform/console_text.h"

namespace corvane {

unsigned consoleCodePage()
{
    return utf8CodePage;
}

} // namespace corvane
