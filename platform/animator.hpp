#pragma once
// Animators as far as the game drives them: named boolean parameters that a
// renderer's animation states read (the menu's help button pulses while
// "help" is true). The headless host only keeps the values.

#include "platform/component.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct AnimatorBool {
  std::string name;
  bool value = false;

  static constexpr auto fields() {
    return std::tuple{field("name", &AnimatorBool::name), field("value", &AnimatorBool::value)};
  }
};

class Animator final : public ComponentOf<Animator> {
public:
  std::vector<AnimatorBool> bools;

  /// Sets the parameter, adding it when the animator has none of that name.
  void set_bool(std::string_view name, bool value) {
    for (AnimatorBool& parameter : bools) {
      if (parameter.name == name) {
        parameter.value = value;
        return;
      }
    }
    bools.push_back(AnimatorBool{std::string(name), value});
  }
  /// False for a parameter the animator does not have.
  [[nodiscard]] bool get_bool(std::string_view name) const {
    for (const AnimatorBool& parameter : bools) {
      if (parameter.name == name) {
        return parameter.value;
      }
    }
    return false;
  }

  static constexpr auto fields() { return std::tuple{field("bools", &Animator::bools)}; }
};

} // namespace tav
