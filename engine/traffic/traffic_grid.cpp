#include "engine/traffic/traffic_grid.hpp"

#include "platform/field_hash.hpp"

namespace tav {

TrafficGrid::TrafficGrid() : grid_(std::make_unique<traffic::Grid>()) {}

// Nothing in it outlives a step, so a copy starts afresh.
TrafficGrid::TrafficGrid(const TrafficGrid& /*other*/) : grid_(std::make_unique<traffic::Grid>()) {}

TrafficGrid::~TrafficGrid() = default;

void TrafficGrid::visit_fields(FieldVisitor& visitor) { visit_fields_of(*grid_, visitor); }

void TrafficGrid::hash_fields(StateHasher& h) const { hash_fields_of(*grid_, h); }

} // namespace tav
