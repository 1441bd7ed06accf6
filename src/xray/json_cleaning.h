#pragma once

#include <nlohmann/json.hpp>

namespace corvane {

// Removes, depth first, every null, every object that ends up empty and
// every list that ends up empty, from objects and lists alike. Empty texts,
// zeros and false stay: to the core they mean something.
void dropEmptyValues(nlohmann::ordered_json &value);

} // namespace corvane
