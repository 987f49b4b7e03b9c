// The head-up display of a level: counters on the left, rank and prices on
// the right, mode panels at the top centre, popups and result panels in the
// middle.

#include "content/level/level_parts.hpp"
#include "content/widgets.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/panel_handler.hpp"
#include "platform/world.hpp"

namespace tav::content {

namespace {
using game::ref_of;

constexpr UiRect middle_panel{340.0F, 140.0F, 600.0F, 440.0F};
constexpr float left = 24.0F;
constexpr float right = 1280.0F - 24.0F - 220.0F;
constexpr float row = 48.0F;

UiRect left_row(int i) { return {left, 24.0F + row * static_cast<float>(i), 220.0F, 40.0F}; }
UiRect right_row(int i) { return {right, 24.0F + row * static_cast<float>(i), 220.0F, 40.0F}; }
} // namespace

void build_hud(World& world, game::game_manager& parts) {
  Object& hud = world.create("hud");

  parts.seats = ref_of(make_label(world, &hud, "seats", left_row(0)));
  parts.drops = ref_of(make_label(world, &hud, "drops", left_row(1)));
  parts.earns = ref_of(make_label(world, &hud, "earns", left_row(2)));

  parts.lic = ref_of(make_label(world, &hud, "lic", right_row(0)));
  parts.cost = ref_of(make_label(world, &hud, "cost", right_row(1)));
  parts.f_cost = ref_of(make_label(world, &hud, "f_cost", right_row(2)));
  parts.s_limit = ref_of(make_label(world, &hud, "s_limit", right_row(3)));

  Image& stars = make_panel(world, &hud, "stars", {530.0F, 16.0F, 220.0F, 56.0F}, "star_counter");
  parts.stars = ref_of(stars.object());
  parts.m_stars = ref_of(make_label(world, &stars.object(), "m_stars", {580.0F, 24.0F, 160.0F, 40.0F}));
  Image& timer = make_panel(world, &hud, "timer", {530.0F, 80.0F, 220.0F, 56.0F}, "clock");
  parts.timer = ref_of(timer.object());
  parts.m_time = ref_of(make_label(world, &timer.object(), "m_time", {580.0F, 88.0F, 160.0F, 40.0F}));

  parts.score = ref_of(make_label(world, &hud, "score", {490.0F, 300.0F, 300.0F, 60.0F}, {}, 40.0F).object());
  parts.staar = ref_of(make_label(world, &hud, "staar", {490.0F, 370.0F, 300.0F, 50.0F}, {}, 32.0F).object());

  parts.game_com = ref_of(make_panel(world, &hud, "game_com", middle_panel, "level_complete").object());
  parts.game_fail = ref_of(make_panel(world, &hud, "game_fail", middle_panel, "level_failed").object());

  Object& handler_object = world.create("panel_handler", &hud);
  auto& handler = handler_object.add<game::panel_handler>();
  handler.game_paused =
      ref_of(make_panel(world, &handler_object, "game_paused", middle_panel, "pause").object());
  make_saving_notice(world, &hud, hud);
}

} // namespace tav::content
