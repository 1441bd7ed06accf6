#pragma once

#include "screens/settings/settings_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The settings view model as the page creates it: bound to the one AppState,
// the desktop and package facts of this machine, and the application's clock.
class QmlSettingsViewModel : public SettingsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsViewModel)

public:
    explicit QmlSettingsViewModel(QObject *parent = nullptr);
};

} // namespace corvane
