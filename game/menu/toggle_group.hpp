#pragma once
// One toggle of a set on at a time, as the free ride's time-of-day and
// weather choices need: switching one on switches the others off, and the
// last one on cannot be switched off. Each toggle's change is bound to
// `choose` with its position as the argument.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace tav::game {

class toggle_group final : public ComponentOf<toggle_group> {
public:
  std::vector<Ref<Toggle>> toggles;

  static constexpr auto fields() {
    return std::tuple{field("toggles", &toggle_group::toggles, FieldRole::config)};
  }

  void choose(std::int32_t position);

  static constexpr auto operations() {
    return std::array{Operation<toggle_group>{"choose", &toggle_group::choose}};
  }
};

} // namespace tav::game
