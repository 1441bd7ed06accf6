/*
 * Gives QML the window manager that C++ registered earlier through setInstance().
 */
#include "platform/window_manager_qml.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace corvane {

WindowManager *WindowManagerForeign::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(s_instance, "WindowManager", "the window manager must exist before QML asks for it");
    // Keeps the QML engine from deleting an object that C++ owns.
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

void WindowManagerForeign::setInstance(WindowManager *manager)
{
    s_instance = manager;
}

} // namespace corvane
