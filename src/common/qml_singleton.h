#pragma once

#include <QJSEngine>

class QQmlEngine;

namespace corvane {

// The one instance of a C++ object that QML sees as a singleton. The
// object is owned by C++ and must be set before QML first asks for it.
template<typename T>
struct QmlSingleton
{
    static T *create(QQmlEngine *, QJSEngine *)
    {
        Q_ASSERT_X(s_instance, "QmlSingleton", "the instance must exist before QML asks for it");
        QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
        return s_instance;
    }
    static void setInstance(T *instance) { s_instance = instance; }

private:
    static inline T *s_instance = nullptr;
};

} // namespace corvane
