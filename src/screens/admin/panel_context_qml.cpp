#include "screens/admin/panel_context_qml.h"

#include "platform/service_config.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

AdminContext panelContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState &state = *QmlAppState::create(nullptr, nullptr);
    return { state.api(), state.clock(), state.desktop(), state.service().domains.value(0) };
}

} // namespace corvane
