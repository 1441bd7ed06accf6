#pragma once

#include "state/app_state.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace corvane {

// Hands the one AppState to QML as the singleton "AppState" without making
// the state itself depend on QtQml.
struct AppStateForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON

public:
    static AppState *create(QQmlEngine *, QJSEngine *);
    static void setInstance(AppState *state);

private:
    static inline AppState *s_instance = nullptr;
};

} // namespace corvane
