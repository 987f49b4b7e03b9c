#pragma once
// Markers on the parts of a vehicle that the passenger code and the controls
// find by type: a seat of a passenger (its object's place, turn and scale are
// those of a seated figure), the object seated figures ride under, and the
// driver figure whose animator leans into the turns.

#include "platform/component.hpp"

namespace tav::game {

class seat_no final : public ComponentOf<seat_no> {};
class par final : public ComponentOf<par> {};
class dri final : public ComponentOf<dri> {};

} // namespace tav::game
