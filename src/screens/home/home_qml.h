/*
 * Exposes the home screen's models to QML through thin subclasses that add only a registration and
 * a parent-only constructor, leaving all behaviour to their bases. QML_NAMED_ELEMENT registers
 * each one under its base's name, so QML files write HomeViewModel and never see the Qml prefix.
 */
#pragma once

#include "screens/home/connect_ring_gesture.h"
#include "screens/home/home_view_model.h"
#include "screens/home/refresh_sub_button_model.h"
#include "screens/home/server_sheet_model.h"
#include "screens/home/update_card_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The home screen's models as QML creates them: bound to the one AppState
// and its desktop, timed by the application's clock.

class QmlHomeViewModel : public HomeViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeViewModel)

public:
    // The default argument makes the class default-constructible, which QML requires of a type it
    // creates from markup.
    explicit QmlHomeViewModel(QObject *parent = nullptr);
};

class QmlConnectRingGesture : public ConnectRingGesture {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConnectRingGesture)

public:
    explicit QmlConnectRingGesture(QObject *parent = nullptr);
};

class QmlServerSheetModel : public ServerSheetModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerSheetModel)

public:
    explicit QmlServerSheetModel(QObject *parent = nullptr);
};

class QmlRefreshSubButtonModel : public RefreshSubButtonModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(RefreshSubButtonModel)

public:
    explicit QmlRefreshSubButtonModel(QObject *parent = nullptr);
};

class QmlUpdateCardModel : public UpdateCardModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateCardModel)

public:
    explicit QmlUpdateCardModel(QObject *parent = nullptr);
};

} // namespace corvane
