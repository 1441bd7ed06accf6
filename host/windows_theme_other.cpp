/*
 * Leaves the window as it is: no theme is applied.
 */
#include "windows_theme.h"

namespace corvane::host {

void followSystemTheme(QWindow &) { }

} // namespace corvane::host
