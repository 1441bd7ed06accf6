#pragma once

class QWindow;

namespace corvane::host {

// Keeps the native frame's dark mode in step with the user's Windows theme
// ("AppsUseLightTheme"), at start and whenever the colourisation changes.
// Nothing to do on other systems.
void followSystemTheme(QWindow &window);

} // namespace corvane::host
