#pragma once
// The "Loading" caption: eight captions with no dot up to seven, half a
// second each, round and round until the scene asks it to stop.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/routine.hpp"
#include "platform/ui.hpp"

#include <tuple>

namespace tav::game {

class animatme final : public ComponentOf<animatme> {
public:
  static constexpr double caption_seconds = 0.5;

  Ref<Text> txt;  ///< the caption: the label on this component's own object
  bool k = false; ///< stop request, seen at the start of a cycle

  static constexpr auto fields() {
    return std::tuple{field("txt", &animatme::txt), field("k", &animatme::k)};
  }

  void on_first_frame() override;

private:
  Routine captions();
};

} // namespace tav::game
