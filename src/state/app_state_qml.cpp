/*
 * Hands QML the AppState given to setInstance(), which must run before create(). Marking it
 * C++-owned keeps the QML engine from deleting it.
 */
#include "state/app_state_qml.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace corvane {

AppState *AppStateForeign::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(s_instance, "AppState", "the state must exist before QML asks for it");
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

void AppStateForeign::setInstance(AppState *state)
{
    s_instance = state;
}

} // namespace corvane
