#include "screens/referral/referral_qml.h"

#include "platform/service_config.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

ReferralContext sheetContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState &state = *QmlAppState::create(nullptr, nullptr);
    return { state.api(), state.desktop(), state.service().domains.value(0) };
}

} // namespace

QmlReferralSheetModel::QmlReferralSheetModel(QObject *parent)
    : ReferralSheetModel(sheetContext(), parent)
{
}

} // namespace corvane
