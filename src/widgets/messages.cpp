/*
 * Takes its clock from the shared application state, fetched during construction.
 */
#include "widgets/messages.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

Messages::Messages(QObject *parent)
    : TransientMessages(AppStateForeign::create(nullptr, nullptr)->clock(), parent)
{
}

} // namespace corvane
