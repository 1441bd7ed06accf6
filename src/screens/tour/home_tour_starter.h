#pragma once

#include "screens/tour/tour_starter.h"

#include <QtQml/qqml.h>

namespace corvane {

// The tour starter as the root view creates it: bound to the one AppState
// and waiting on the application's clock.
class HomeTourStarter : public TourStarter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HomeTourStarter(QObject *parent = nullptr);
};

} // namespace corvane
