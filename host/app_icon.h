#pragma once

// The application icon: the logo at every size Windows shows it, one .ico
// made at build time (host/icon) and kept in the executable as icon
// resource 101. Read by the resource compiler too, which sees only the
// macro.
#define CORVANE_APP_ICON_RESOURCE 101

#ifndef RC_INVOKED

#include <array>

namespace corvane::host {

// Small icons in lists and title bars, at 100 % to 200 % scaling; the
// taskbar and Alt+Tab; Explorer's large and extra-large views.
inline constexpr std::array appIconSides { 16, 24, 32, 48, 64, 128, 256 };

} // namespace corvane::host

#endif
