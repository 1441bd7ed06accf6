#pragma once

#include "screens/login/login_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The login view model as the screen creates it: bound to the one AppState
// and counting down on the application's clock.
class QmlLoginViewModel : public LoginViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginViewModel)

public:
    explicit QmlLoginViewModel(QObject *parent = nullptr);
};

} // namespace corvane
