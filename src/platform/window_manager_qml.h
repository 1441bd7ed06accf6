#pragma once

#include "common/qml_singleton.h"
#include "platform/window_manager.h"

#include <QtQml/qqml.h>

namespace corvane {

// The window manager as the QML singleton "WindowManager", for the title bar.
struct QmlWindowManager : QmlSingleton<WindowManager> {
    Q_GADGET
    QML_FOREIGN(corvane::WindowManager)
    QML_NAMED_ELEMENT(WindowManager)
    QML_SINGLETON
};

} // namespace corvane
