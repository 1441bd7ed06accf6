#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// Where in the world a place lies. Carried as data; nothing decides on it yet.
enum class ServerRegion {
    europe,
    asia,
    america,
    russia,
};

// What a place name tells about a server: its flag emoji, the Russian name of
// its country and its region.
struct Geo {
    QString flag;
    QString country;
    ServerRegion region;
};

struct Place {
    QString key; // a lower-case Russian city name
    Geo geo;
};

// The known places, in the order the fallback searches walk them: the first
// match wins, so an earlier entry shadows a later one with the same flag.
const QList<Place> &placeTable();

// The place a label names: the whole label as a city, else its first piece
// (flags dropped, cut at "·", "|", ",", "(", "/" or a spaced dash) as a city
// or as a country name, else the first flag emoji it carries.
std::optional<Geo> geoOf(const QString &label);

} // namespace corvane
