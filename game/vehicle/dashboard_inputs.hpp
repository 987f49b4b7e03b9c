#pragma once
// The dashboard monitor on the head-up display: drains the tank with speed,
// turns the vehicle's damage reports into falling happiness with a face and
// a penalty, and raises the speeding and low-fuel flags the warnings show.
// The vehicle binds itself through GetVehicle on its first frame.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"

#include <array>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav::game {

class DashboardInputs final : public ComponentOf<DashboardInputs> {
public:
  Ref<VehicleController> currentCarController; ///< the watched vehicle; empty until bound
  Ref<Slider> fuel;                            ///< the fuel gauge: 0 empty, 1 full
  Ref<Object> score;                           ///< the score popup (a text object)
  Ref<Text> earns;                             ///< the level's earnings label
  Ref<Image> people_status;                    ///< the passengers' face
  std::vector<SpriteRef> emoji;                ///< six faces, 0 happiest to 5 unhappiest
  Ref<Text> speed;                             ///< the speed readout
  float KMH = 0.0F;                            ///< the vehicle's speed, copied every frame

  void on_create() override;
  void on_first_frame() override;
  void on_frame() override;

  /// Binds the vehicle to watch.
  void GetVehicle(VehicleController& vehicle);
  /// Refuel: a full tank and a full gauge.
  void set_f();
  /// Face, happiness band and penalty for a happiness level.
  void set_emoji(float level);
  /// Hides the penalty popup and runs the level's failure test.
  void cancel();
  /// Writes the speed readout; repeats every 0.04 s.
  void show_speed();

  static constexpr auto operations() {
    using Op = Operation<DashboardInputs>;
    return std::array{Op{"set_f", &DashboardInputs::set_f}, Op{"set_emoji", &DashboardInputs::set_emoji},
                      Op{"cancel", &DashboardInputs::cancel}, Op{"show_speed", &DashboardInputs::show_speed}};
  }

  static constexpr auto fields() {
    using d = DashboardInputs;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("currentCarController", &d::currentCarController),
                      field("fuel", &d::fuel, config),
                      field("score", &d::score, config),
                      field("earns", &d::earns, config),
                      field("people_status", &d::people_status, config),
                      field("emoji", &d::emoji, config),
                      field("speed", &d::speed, config),
                      field("KMH", &d::KMH),
                      field("controls", &d::controls_)};
  }

private:
  void GetValues();
  void set_fuel_level(float level);

  Ref<DrivingControls> controls_; ///< whose settings say whether there is a dashboard
};

struct DashboardInputs_record {
  static constexpr std::string_view record_name = "DashboardInputs";

  float f_l = 0.0F;            ///< the fuel level written to the gauge; not clamped
  float d_l = 0.0F;            ///< happiness: 1 at a level's start, lowered by damage
  Ref<DashboardInputs> Static; ///< the live monitor

  static constexpr auto fields() {
    using r = DashboardInputs_record;
    return std::tuple{field("f_l", &r::f_l), field("d_l", &r::d_l),
                      field("Static", &r::Static, FieldRole::read_only)};
  }
};

} // namespace tav::game
