#pragma once

#include "common/qml_singleton.h"
#include "state/app_state.h"

#include <QtQml/qqml.h>

namespace corvane {

// Hands the one AppState to QML as the singleton "AppState" without making
// the state itself depend on QtQml.
struct QmlAppState : QmlSingleton<AppState> {
    Q_GADGET
    QML_FOREIGN(corvane::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON
};

} // namespace corvane
