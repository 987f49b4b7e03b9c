#pragma once
// Markers that let the level find its scenery: an object carrying one of them
// has a mesh whose materials the winter look replaces.

#include "platform/component.hpp"

namespace tav::game {

class rock final : public ComponentOf<rock> {};
class ground final : public ComponentOf<ground> {};
class road final : public ComponentOf<road> {};
class tree final : public ComponentOf<tree> {};

} // namespace tav::game
