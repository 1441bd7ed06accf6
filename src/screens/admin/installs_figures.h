#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <utility>

namespace corvane {

// The installs answer as the tab reads it. The service is trusted to send
// it well formed; what is not (an element that is no object, a value of the
// wrong kind) reads as absent instead of failing the tab.
struct InstallsFigures {
    using Rows = QList<std::pair<QString, qint64>>;
    struct Day {
        QString date;
        double installs = 0;
    };

    qint64 devicesActive = 0;
    qint64 usersActive = 0;
    qint64 devicesWeek = 0;
    qint64 devicesTotal = 0;
    Rows byPlatform;
    Rows byVersion;
    Rows byPlatformVersion;
    Rows byOs;
    QList<Day> newPerDay;

    static InstallsFigures fromJson(const nlohmann::ordered_json &answer);
};

} // namespace corvane
