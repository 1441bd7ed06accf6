#pragma once

#include "api/json_text.h"

#include <QList>

namespace corvane {

// The objects of the list under `key`, in the order sent; null or absent
// gives none. Throws ApiFormatError for any other value or a member that is
// not an object.
QList<Json> supportObjects(const Json &object, const char *key);

} // namespace corvane
