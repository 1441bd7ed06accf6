#pragma once

#include "platform/window_manager.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace corvane {

// The window manager as the QML singleton "WindowManager", for the title bar.
struct WindowManagerForeign
{
    Q_GADGET
    QML_FOREIGN(corvane::WindowManager)
    QML_NAMED_ELEMENT(WindowManager)
    QML_SINGLETON

public:
    static WindowManager *create(QQmlEngine *, QJSEngine *);
    static void setInstance(WindowManager *manager);

private:
    static inline WindowManager *s_instance = nullptr;
};

} // namespace corvane
