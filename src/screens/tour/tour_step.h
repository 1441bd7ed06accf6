#pragma once

#include <QList>
#include <QString>

namespace corvane {

// One stop of a guided tour: the objectName of the control it lights, and
// what its card says.
struct TourStep {
    QString key;
    QString title;
    QString body;
};

// The home screen's tour, in the order the controls are met.
QList<TourStep> homeTourSteps();

} // namespace corvane
