#pragma once
// The simulator's JSON type. Insertion-ordered, so answers read in the order
// they were built ("ok" first, an object's name before its widgets).

#include <nlohmann/json.hpp>

namespace tav::sim {

using json = nlohmann::ordered_json;

} // namespace tav::sim
