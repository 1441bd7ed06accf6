#pragma once

#include "screens/home/connect_ring_gesture.h"
#include "screens/home/home_view_model.h"
#include "screens/home/pull_refresh_gesture.h"
#include "screens/home/refresh_sub_button_model.h"
#include "screens/home/server_sheet_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The home screen's models as QML creates them: bound to the one AppState
// and its desktop, timed by the application's clock.

class HomeScreenModel : public HomeViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HomeScreenModel(QObject *parent = nullptr);
};

class ConnectRingModel : public ConnectRingGesture {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ConnectRingModel(QObject *parent = nullptr);
};

class PullRefreshModel : public PullRefreshGesture {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PullRefreshModel(QObject *parent = nullptr);
};

class ServerSheetListModel : public ServerSheetModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ServerSheetListModel(QObject *parent = nullptr);
};

class RefreshSubButtonState : public RefreshSubButtonModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RefreshSubButtonState(QObject *parent = nullptr);
};

} // namespace corvane
