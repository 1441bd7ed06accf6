#pragma once

#include "screens/admin/admin_context.h"

namespace corvane {

// The panel's context for models QML makes: the one AppState's API client,
// clock and desktop, and the service's primary domain.
AdminContext panelContext();

} // namespace corvane
