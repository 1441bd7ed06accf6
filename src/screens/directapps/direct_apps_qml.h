#pragma once

#include "screens/directapps/direct_apps_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The direct-apps page's model as the page creates it: bound to the one
// AppState and the program discovery it holds.
class QmlDirectAppsViewModel : public DirectAppsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(DirectAppsViewModel)

public:
    explicit QmlDirectAppsViewModel(QObject *parent = nullptr);
};

} // namespace corvane
