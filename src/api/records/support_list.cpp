/*
 * Copies the objects of a JSON list into a QList, so callers can loop without handling null or
 * absence.
 */
#include "api/records/support_list.h"

#include "api/json_fields.h"

namespace corvane {

QList<Json> supportObjects(const Json &object, const char *key)
{
    QList<Json> objects;
    const auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return objects;
    if (!member->is_array())
        json::malformed(key);
    // One member that is not an object, null included, fails the whole list.
    for (const Json &item : *member)
        objects.append(json::object(item, key));
    return objects;
}

} // namespace corvane
