#pragma once
// The opening scene's hand-off: the menu follows 8 seconds of scaled time
// after the first frame.

#include "platform/component.hpp"

#include <array>

namespace tav::game {

class onnextleveldone final : public ComponentOf<onnextleveldone> {
public:
  static constexpr double hand_off_seconds = 8.0;

  void on_first_frame() override;
  void ShowNextLevel();

  static constexpr auto operations() {
    return std::array{Operation<onnextleveldone>{"ShowNextLevel", &onnextleveldone::ShowNextLevel}};
  }
};

} // namespace tav::game
