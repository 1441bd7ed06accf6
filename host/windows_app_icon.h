#pragma once

namespace corvane::host {

// Gives every window the executable's own icon (resource 101) in the title
// bar, the taskbar and Alt+Tab. Qt's windows otherwise look for a resource
// named "IDI_ICON1" and fall back to the system's blank program icon.
// Call once the application object exists.
void useExecutableIcon();

} // namespace corvane::host
