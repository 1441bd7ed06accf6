/*
 * Prunes a JSON tree in place by recursion, children before their parent.
 */
#include "xray/json_cleaning.h"

namespace corvane {

namespace {

bool isEmptyValue(const nlohmann::ordered_json &value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

} // namespace

void dropEmptyValues(nlohmann::ordered_json &value)
{
    if (!value.is_object() && !value.is_array())
        return;
    for (auto it = value.begin(); it != value.end();) {
        // Cleaning the child first lets emptiness travel up: in {"a":{"b":null}} "b" goes, then
        // "a". The outermost value itself stays, if only as {}.
        dropEmptyValues(*it);
        it = isEmptyValue(*it) ? value.erase(it) : std::next(it);
    }
}

} // namespace corvane
