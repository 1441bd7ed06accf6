/*
 * Builds the notices on the clock taken from the application state's QML singleton.
 */
#include "kit/transient_messages_qml.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

QmlTransientMessages::QmlTransientMessages(QObject *parent)
    : TransientMessages(QmlAppState::create(nullptr, nullptr)->clock(), parent)
{
}

} // namespace corvane
