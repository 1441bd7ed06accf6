#pragma once

#include "screens/tour/tour_starter.h"

#include <QtQml/qqml.h>

namespace corvane {

// The tour starter as the root view creates it: bound to the one AppState
// and waiting on the application's clock.
class QmlTourStarter : public TourStarter {
    Q_OBJECT
    QML_NAMED_ELEMENT(TourStarter)

public:
    explicit QmlTourStarter(QObject *parent = nullptr);
};

} // namespace corvane
