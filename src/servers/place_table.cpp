/*
 * Finds the country, flag and region for a server label in a built-in table of cities. geoOf tries
 * one reading of the label after another, from its text down to a flag emoji, and each reading is
 * a linear walk of the same table. Text therefore outranks the flag, and a label that fits no
 * reading gives an empty result.
 */
#include "servers/place_table.h"

#include "servers/label_patterns.h"

namespace corvane {

namespace {

// The bytes are read as UTF-8, so the literals below rely on this source being compiled with that
// encoding.
Geo geo(const char *flag, const char *country, ServerRegion region)
{
    return Geo { QString::fromUtf8(flag), QString::fromUtf8(country), region };
}

QList<Place> buildTable()
{
    // Cities of one country copy the same Geo, which keeps their flag, name and region in
    // agreement.
    const Geo netherlands = geo("🇳🇱", "Нидерланды", ServerRegion::europe);
    const Geo germany = geo("🇩🇪", "Германия", ServerRegion::europe);
    const Geo usa = geo("🇺🇸", "США", ServerRegion::america);
    const Geo japan = geo("🇯🇵", "Япония", ServerRegion::asia);
    const Geo russia = geo("🇷🇺", "Россия", ServerRegion::russia);
    // Keys are compared with lower-cased text, so a key holding a capital letter would never match
    // as a city.
    return {
        { QStringLiteral("амстердам"), netherlands },
        { QStringLiteral("франкфурт"), germany },
        { QStringLiteral("берлин"), germany },
        { QStringLiteral("нюрнберг"), germany },
        { QStringLiteral("хельсинки"), geo("🇫🇮", "Финляндия", ServerRegion::europe) },
        { QStringLiteral("рига"), geo("🇱🇻", "Латвия", ServerRegion::europe) },
        { QStringLiteral("таллин"), geo("🇪🇪", "Эстония", ServerRegion::europe) },
        { QStringLiteral("вильнюс"), geo("🇱🇹", "Литва", ServerRegion::europe) },
        { QStringLiteral("стокгольм"), geo("🇸🇪", "Швеция", ServerRegion::europe) },
        { QStringLiteral("лондон"), geo("🇬🇧", "Великобритания", ServerRegion::europe) },
        { QStringLiteral("париж"), geo("🇫🇷", "Франция", ServerRegion::europe) },
        { QStringLiteral("варшава"), geo("🇵🇱", "Польша", ServerRegion::europe) },
        { QStringLiteral("вена"), geo("🇦🇹", "Австрия", ServerRegion::europe) },
        { QStringLiteral("прага"), geo("🇨🇿", "Чехия", ServerRegion::europe) },
        { QStringLiteral("цюрих"), geo("🇨🇭", "Швейцария", ServerRegion::europe) },
        { QStringLiteral("стамбул"), geo("🇹🇷", "Турция", ServerRegion::europe) },
        { QStringLiteral("алматы"), geo("🇰🇿", "Казахстан", ServerRegion::asia) },
        { QStringLiteral("ереван"), geo("🇦🇲", "Армения", ServerRegion::europe) },
        { QStringLiteral("тбилиси"), geo("🇬🇪", "Грузия", ServerRegion::europe) },
        { QStringLiteral("дубай"), geo("🇦🇪", "ОАЭ", ServerRegion::asia) },
        { QStringLiteral("нью-йорк"), usa },
        { QStringLiteral("лос-анджелес"), usa },
        { QStringLiteral("майами"), usa },
        { QStringLiteral("даллас"), usa },
        { QStringLiteral("токио"), japan },
        { QStringLiteral("осака"), japan },
        { QStringLiteral("гонконг"), geo("🇭🇰", "Гонконг", ServerRegion::asia) },
        { QStringLiteral("сеул"), geo("🇰🇷", "Корея", ServerRegion::asia) },
        { QStringLiteral("сингапур"), geo("🇸🇬", "Сингапур", ServerRegion::asia) },
        { QStringLiteral("москва"), russia },
        { QStringLiteral("санкт-петербург"), russia },
        { QStringLiteral("владивосток"), russia },
        { QStringLiteral("хабаровск"), russia },
        { QStringLiteral("новосибирск"), russia },
    };
}

// The first place of the table, in table order, that `matches` accepts.
template<typename Matches> std::optional<Geo> firstGeo(Matches matches)
{
    for (const Place &place : placeTable()) {
        if (matches(place))
            return place.geo;
    }
    return std::nullopt;
}

std::optional<Geo> geoOfCity(const QString &key)
{
    // The whole key must be equal, not just its beginning: "рига 2" is not "рига".
    return firstGeo([&key](const Place &place) { return place.key == key; });
}

} // namespace

const QList<Place> &placeTable()
{
    // Built on the first call; the returned reference stays valid until static objects are
    // destroyed at exit.
    static const QList<Place> table = buildTable();
    return table;
}

std::optional<Geo> geoOf(const QString &label)
{
    const QString lowered = label.trimmed().toLower();
    if (auto found = geoOfCity(lowered))
        return found;

    // "🇩🇪 Германия · XHTTP" comes down to "германия". A label that is only a flag leaves an empty
    // piece, which equals no key or country and so falls through to the flag search.
    const QString piece = labels::withoutFlags(lowered).split(labels::placeSeparator()).first().trimmed();
    if (auto found = geoOfCity(piece))
        return found;
    // The table holds country names as they are displayed, hence the lower-casing here.
    if (auto found = firstGeo([&piece](const Place &place) { return place.geo.country.toLower() == piece; }))
        return found;

    // Reached only when the text named nothing: "🇩🇪 Рига" has already been answered with Латвия.
    // Only the first flag in the label is looked up.
    const auto flag = labels::flagPattern().match(label);
    if (!flag.hasMatch())
        return std::nullopt;
    const QString flagText = flag.captured();
    // A flag that no table entry carries gives an empty result, even if it is a valid flag.
    return firstGeo([&flagText](const Place &place) { return place.geo.flag == flagText; });
}

} // namespace corvane
