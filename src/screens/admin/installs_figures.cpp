/*
 * Reads the installs answer from JSON into plain figures without letting a malformed field spoil
 * the rest. The small readers all go through member(), which turns a missing key or a non-object
 * into a null pointer, and each then falls back to zero, an empty text or no rows. fromJson() only
 * pairs keys with fields.
 */
#include "screens/admin/installs_figures.h"

#include <cmath>

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into the given object and is valid only as long as that object lives
// unchanged.
const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

double number(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_number())
        return 0;
    const double read = value->get<double>();
    return std::isfinite(read) ? read : 0;
}

qint64 whole(const Json &object, const char *key)
{
    // Integers are taken directly, since a double is exact only up to 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    const Json *value = member(object, key);
    if (value && value->is_number_integer())
        return value->get<qint64>();
    // Fractions are cut toward zero, so 12.9 gives 12, and a value of another kind, such as the
    // string "12", gives 0.
    const double read = std::trunc(number(object, key));
    // Beyond what an integer holds the count means nothing anyway.
    return std::fabs(read) < 9.0e18 ? qint64(read) : 0;
}

QString text(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

template<typename Read> void eachObject(const Json &answer, const char *key, Read read)
{
    const Json *items = member(answer, key);
    if (!items || !items->is_array())
        return;
    for (const Json &item : *items) {
        if (item.is_object())
            read(item);
    }
}

// An object lacking a name or count still makes a row, with an empty name or 0; only elements that
// are not objects are skipped.
InstallsFigures::Rows rows(const Json &answer, const char *key)
{
    InstallsFigures::Rows read;
    eachObject(answer, key, [&](const Json &item) { read.append({ text(item, "name"), whole(item, "count") }); });
    return read;
}

} // namespace

InstallsFigures InstallsFigures::fromJson(const Json &answer)
{
    InstallsFigures figures;
    figures.devicesActive = whole(answer, "devices_active");
    figures.usersActive = whole(answer, "users_active");
    figures.devicesWeek = whole(answer, "devices_week");
    figures.devicesTotal = whole(answer, "devices_total");
    figures.byPlatform = rows(answer, "by_platform");
    figures.byVersion = rows(answer, "by_version");
    figures.byPlatformVersion = rows(answer, "by_platform_version");
    figures.byOs = rows(answer, "by_os");
    eachObject(answer, "new_per_day",
        [&](const Json &item) { figures.newPerDay.append({ text(item, "date"), number(item, "new") }); });
    return figures;
}

} // namespace corvane
