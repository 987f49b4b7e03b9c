#pragma once
// The one manager of a level. Its creation applies the stored sound and
// steering, picks time of day and weather and shows the head-up display of
// the game mode; its first frame fills the head-up display; every frame of a
// challenge it runs the clock.
//
// [SECTION] configuration   the scene's objects, widgets and assets
// [SECTION] collected       what the manager finds in the scene at creation
// [SECTION] entry points
// [SECTION] operations
// [SECTION] ride: targets, rewards, outcome, charges
//
// game_manager.cpp: creation, clock, background; game_manager_look.cpp: time
// of day, weather, winter scenery; game_manager_hud.cpp: ranks and the
// head-up display; game_manager_ride.cpp: boarding, delivery, score and the
// level's result; game_manager_charges.cpp: fines and refuels.

#include "game/level/fail_reasons.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/minimap.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tav::game {

class game_manager final : public ComponentOf<game_manager> {
public:
  // [SECTION] configuration
  std::vector<MaterialRef> sky_box; ///< 0-2 day, 3-4 evening, 5 and up night
  Ref<Light> sun;
  Color e{0.9F, 0.6F, 0.45F, 1.0F};   ///< ambient sky colour of the evening
  Color n{0.15F, 0.17F, 0.28F, 1.0F}; ///< ambient sky colour of the night
  std::vector<Ref<Object>> weather;   ///< 0 normal, 1 rain, 2 snow, 3 fog
  std::vector<MaterialRef> winter;    ///< snow materials: 0 rocks, 1 ground, 2 and 3 roads
  std::vector<MaterialRef> tr;        ///< snow materials of trees, one per tree material slot
  SpriteRef home;                     ///< map icon of a destination
  SpriteRef indicator;                ///< map icon of a pickup stop

  Ref<Text> seats, drops, earns, m_stars, m_time, lic, cost, f_cost, s_limit;
  Ref<Object> score;     ///< score popup
  Ref<Object> staar;     ///< star-gain label
  Ref<Object> stars;     ///< star counter panel of career mode
  Ref<Object> timer;     ///< clock panel of challenge mode
  Ref<Object> game_com;  ///< level-complete panel
  Ref<Object> game_fail; ///< level-failed panel
  Ref<Text> fail_why;    ///< the level-failed panel's line naming the rule that failed
  Ref<Text> com_what;    ///< the level-complete panel's line of stars won and earnings
  Ref<AudioSource> pick_up;
  Ref<AudioSource> till; ///< rings when a fare is paid

  // [SECTION] collected
  std::vector<Ref<MapMarker>> stands;
  std::vector<Ref<Object>> rocks, grounds, roads, trees;
  /// True until the clock's time-out has made its one failure ad call.
  bool ad_check = true;
  /// The rule that failed the level; none while it has not failed.
  FailReason failed_by = FailReason::none;
  /// Stars this level's deliveries gained, for the level-complete panel.
  std::int32_t stars_won = 0;

  static constexpr auto fields() {
    using g = game_manager;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("sky_box", &g::sky_box, config),
                      field("sun", &g::sun, config),
                      field("e", &g::e, config),
                      field("n", &g::n, config),
                      field("weather", &g::weather, config),
                      field("winter", &g::winter, config),
                      field("tr", &g::tr, config),
                      field("home", &g::home, config),
                      field("indicator", &g::indicator, config),
                      field("seats", &g::seats, config),
                      field("drops", &g::drops, config),
                      field("earns", &g::earns, config),
                      field("m_stars", &g::m_stars, config),
                      field("m_time", &g::m_time, config),
                      field("lic", &g::lic, config),
                      field("cost", &g::cost, config),
                      field("f_cost", &g::f_cost, config),
                      field("s_limit", &g::s_limit, config),
                      field("score", &g::score, config),
                      field("staar", &g::staar, config),
                      field("stars", &g::stars, config),
                      field("timer", &g::timer, config),
                      field("game_com", &g::game_com, config),
                      field("game_fail", &g::game_fail, config),
                      field("fail_why", &g::fail_why, config),
                      field("com_what", &g::com_what, config),
                      field("pick_up", &g::pick_up, config),
                      field("till", &g::till),
                      field("stands", &g::stands),
                      field("rocks", &g::rocks),
                      field("grounds", &g::grounds),
                      field("roads", &g::roads),
                      field("trees", &g::trees),
                      field("ad_check", &g::ad_check),
                      field("failed_by", &g::failed_by),
                      field("stars_won", &g::stars_won)};
  }

  // [SECTION] entry points
  void on_create() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_background(bool going_away) override;

  // [SECTION] operations
  void set_sound_music();
  void set_controls();
  void set_canvas();
  void set_mode(std::int32_t i);
  void set_wheather(std::int32_t i);
  void set_snow_enviro();
  /// The rank's name; for ranks 1 to 14 it also sets the speeding fine.
  std::string set_lic(std::int32_t rank);

  // [SECTION] ride: targets, rewards, outcome, charges
  /// A passenger has boarded: re-open freed stops, draw a destination, pay the bonus.
  void get_tar();
  /// A passenger has been delivered: re-open the rested stops, pay the fare, count it.
  void get_rew();
  /// Counts one delivery by the stored mode; may complete the level.
  void set_score();
  /// Hides the score popup, shows a career star gain, runs the failure test.
  void cancel();
  /// Hides the star-gain label.
  void cancel1();
  /// The failure test. Once a result panel shows it does nothing, and
  /// several failing conditions fail the level once.
  void check(std::int32_t earnings, std::int32_t happiness);
  /// Charges the speeding fine of the stored rank.
  void set_fine();
  /// Charges a full tank of the selected vehicle and fills it.
  void set_fuel();
  /// Whether the level-complete or level-failed panel shows.
  [[nodiscard]] bool result_showing() const;

  static constexpr auto operations() {
    using Op = Operation<game_manager>;
    return std::array{Op{"set_sound_music", &game_manager::set_sound_music},
                      Op{"set_controls", &game_manager::set_controls},
                      Op{"set_canvas", &game_manager::set_canvas},
                      Op{"set_mode", &game_manager::set_mode},
                      Op{"set_wheather", &game_manager::set_wheather},
                      Op{"set_snow_enviro", &game_manager::set_snow_enviro},
                      Op{"get_tar", &game_manager::get_tar},
                      Op{"get_rew", &game_manager::get_rew},
                      Op{"set_score", &game_manager::set_score},
                      Op{"cancel", &game_manager::cancel},
                      Op{"cancel1", &game_manager::cancel1},
                      Op{"set_fine", &game_manager::set_fine},
                      Op{"set_fuel", &game_manager::set_fuel}};
  }

private:
  void show_score(std::string text, Color color);
  void show_earnings();
  void complete_level();
  void fail_level(FailReason reason);
  void collect_scene();
  void fill_hud();
  void run_challenge_clock();
  void set_map_turn();
  void set_sky(std::int32_t first, std::int32_t last);
};

} // namespace tav::game
