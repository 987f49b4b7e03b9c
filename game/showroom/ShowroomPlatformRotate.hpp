#pragma once
// The showroom's turntable. A browse button sinks it while it turns; once it
// is low the catalogue swaps the model and sets it rising, and it turns back.
// It moves in physics steps, so its path does not depend on the frame rate.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <array>
#include <string>
#include <string_view>
#include <tuple>

namespace tav::game {

class ShowroomPlatformRotate final : public ComponentOf<ShowroomPlatformRotate> {
public:
  static constexpr float low_height = -3.0F; ///< where the sinking heads
  static constexpr float swap_below = -2.0F; ///< asks the catalogue to swap below this height
  static constexpr float low_yaw = 130.0F;   ///< degrees it turns to while sinking
  static constexpr float resting_yaw = 4.8F; ///< degrees it turns back to while rising

  Ref<Object> target; ///< the platform moved down and up

  static constexpr auto fields() {
    return std::tuple{field("target", &ShowroomPlatformRotate::target, FieldRole::config)};
  }

  void on_first_frame() override;
  void on_physics_step() override;

  void nxt();
  void pre();

  static constexpr auto operations() {
    using Op = Operation<ShowroomPlatformRotate>;
    return std::array{Op{"nxt", &ShowroomPlatformRotate::nxt}, Op{"pre", &ShowroomPlatformRotate::pre}};
  }

private:
  void move_towards(float height, float yaw, double height_rate, double yaw_rate);
};

struct ShowroomPlatformRotate_record {
  static constexpr std::string_view record_name = "ShowroomPlatformRotate";

  bool goDown = false;                 ///< the platform is sinking
  bool ComeUp = false;                 ///< the platform is rising (and then holds at the top)
  std::string NextOrPrevious = "Next"; ///< which way the catalogue moved: "Next" or "Previous"

  static constexpr auto fields() {
    using r = ShowroomPlatformRotate_record;
    return std::tuple{field("goDown", &r::goDown), field("ComeUp", &r::ComeUp),
                      field("NextOrPrevious", &r::NextOrPrevious)};
  }
};

} // namespace tav::game
