#pragma once
// The opening scene's hand-off to the menu: 8 seconds of scaled time after
// the first frame, but never before the scene's first loading bar has done
// its completion step. That bar counts 500 frames, which at 60 frames a
// second is longer than 8 s; handing over at 8 s would cut it short, and
// with it the full tank of the run's first level and the help button's call
// for attention.

#include "platform/component.hpp"
#include "platform/routine.hpp"

#include <array>

namespace tav::game {

class onnextleveldone final : public ComponentOf<onnextleveldone> {
public:
  static constexpr double hand_off_seconds = 8.0;

  void on_first_frame() override;
  /// Loads the menu now.
  void ShowNextLevel();

  static constexpr auto operations() {
    return std::array{Operation<onnextleveldone>{"ShowNextLevel", &onnextleveldone::ShowNextLevel}};
  }

private:
  Routine hand_off();
  [[nodiscard]] bool loading_bar_waiting() const;
};

} // namespace tav::game
