// The head-up display of a level: counters on the left, rank and prices on
// the right, mode panels at the top centre, popups and result panels in the
// middle.

#include "content/level/level_parts.hpp"
#include "content/widgets.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/panel_handler.hpp"
#include "platform/minimap.hpp"
#include "platform/world.hpp"

#include <initializer_list>
#include <string>
#include <utility>

namespace tav::content {

namespace {
using game::ref_of;

constexpr UiRect middle_panel{340.0F, 140.0F, 600.0F, 440.0F};
constexpr float left = 24.0F;
constexpr float right = 1280.0F - 24.0F - 220.0F;
constexpr float row = 48.0F;

UiRect left_row(int i) { return {left, 24.0F + row * static_cast<float>(i), 220.0F, 40.0F}; }
UiRect right_row(int i) { return {right, 24.0F + row * static_cast<float>(i), 220.0F, 40.0F}; }

Object& hidden(Object& object) {
  object.set_active(false);
  return object;
}

Button& button(World& world, Object& parent, std::string name, UiRect rect) {
  auto& b = world.create(std::move(name), &parent).add<Button>();
  b.rect = rect;
  return b;
}

/// Buttons side by side along the bottom of a middle panel.
void panel_buttons(World& world, Object& panel, std::initializer_list<const char*> names) {
  float x = middle_panel.x + 40.0F;
  for (const char* name : names) {
    button(world, panel, name, {x, middle_panel.y + middle_panel.h - 100.0F, 160.0F, 70.0F});
    x += 180.0F;
  }
}

// The ride's head-up display: warnings, charge popups, the second pause
// panel, the low-fuel notice, the dashboard, the map, the no-seat notice and
// the countdown widget. What shows them comes with the ride.
void build_ride_hud(World& world, Object& hud) {
  Object& warn = world.create("warn", &hud);
  const char* warnings[] = {"speeding", "low_fuel", "low_time"};
  for (int i = 0; i < 3; ++i) {
    auto& label = make_label(world, &warn, warnings[i],
                             {490.0F, 150.0F + 44.0F * static_cast<float>(i), 300.0F, 40.0F});
    label.color = Color{1.0F, 0.6F, 0.1F, 1.0F};
    hidden(label.object());
  }
  Object& fine_pop = hidden(make_panel(world, &hud, "fine_pop", middle_panel, "fine_popup").object());
  panel_buttons(world, fine_pop, {"pay"});
  Object& fuel_pop = hidden(make_panel(world, &hud, "fuel_pop", middle_panel, "fuel_popup").object());
  panel_buttons(world, fuel_pop, {"buy", "close"});
  hidden(button(world, hud, "fl_btn", {1100.0F, 400.0F, 120.0F, 90.0F}).object());

  Object& panel = hidden(make_panel(world, &hud, "panel", middle_panel, "pause_book").object());
  for (int page = 0; page < 3; ++page) {
    Object& p = hidden(
        make_panel(world, &panel, "page_" + std::to_string(page), middle_panel, "pause_page").object());
    if (page == 1) {
      panel_buttons(world, p, {"resume", "restart", "menu"});
    }
  }
  hidden(make_label(world, &hud, "low_fuel", {440.0F, 100.0F, 400.0F, 40.0F}, "Low fuel").object());
  hidden(make_panel(world, &hud, "low_fuel_panel", middle_panel, "low_fuel_panel").object());

  auto& fuel = world.create("fuel", &hud).add<Slider>();
  fuel.rect = {760.0F, 660.0F, 180.0F, 30.0F};
  fuel.set_value(1.0F);
  make_panel(world, &hud, "people_status", {960.0F, 440.0F, 72.0F, 72.0F}, "face_0");
  make_label(world, &hud, "speed", {1040.0F, 450.0F, 200.0F, 50.0F}, "0  Km/h", 32.0F);
  auto& map = world.create("minimap", &hud).add<Minimap>();
  map.rect = {1056.0F, 220.0F, 200.0F, 200.0F};
  map.extent = {160.0F, 0.0F, 160.0F};
  hidden(make_label(world, &hud, "no_seat", {440.0F, 250.0F, 400.0F, 50.0F}, "No seat free").object());

  // The countdown widget is only its children: the number and the ring show
  // while a countdown stop counts, and nothing shows between countdowns.
  Object& waiter = world.create("waiter", &hud);
  waiter.set_tag("waiter");
  hidden(make_label(world, &waiter, "Text", {610.0F, 270.0F, 60.0F, 60.0F}, {}, 48.0F).object());
  hidden(make_panel(world, &waiter, "load", {580.0F, 240.0F, 120.0F, 120.0F}, "loading_ring").object());
}
} // namespace

void build_hud(World& world, game::game_manager& parts, const TownPlan& /*plan*/) {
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

  Object& complete = make_panel(world, &hud, "game_com", middle_panel, "level_complete").object();
  panel_buttons(world, complete, {"menu", "restart", "next"});
  parts.game_com = ref_of(complete);
  Object& failed = make_panel(world, &hud, "game_fail", middle_panel, "level_failed").object();
  panel_buttons(world, failed, {"menu", "restart"});
  parts.game_fail = ref_of(failed);

  Object& handler_object = world.create("panel_handler", &hud);
  auto& handler = handler_object.add<game::panel_handler>();
  handler.game_paused =
      ref_of(make_panel(world, &handler_object, "game_paused", middle_panel, "pause").object());
  build_ride_hud(world, hud);
  make_saving_notice(world, &hud, hud);
}

} // namespace tav::content
