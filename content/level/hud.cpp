// The head-up display of a level: counters held to the top left corner, rank,
// prices, the map and the fuel to the right edge, mode panels and warnings at
// the top centre, popups and result panels in the middle. The rects are on
// the 1280x720 canvas; each group's anchor says where it goes on a wider or
// narrower screen, and what sits in the middle must stay clear of both edge
// columns on a 4:3 screen too (960 canvas pixels wide).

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
// Clear of the pause and options buttons in the top right corner.
constexpr float right = 1280.0F - 24.0F - 90.0F - 230.0F;
constexpr float row = 48.0F;

UiRect left_row(int i) { return {left, 24.0F + row * static_cast<float>(i), 240.0F, 40.0F}; }
UiRect right_row(int i) { return {right, 24.0F + row * static_cast<float>(i), 230.0F, 40.0F}; }
// Below the right column's rows and clear of the map, which reach into the
// middle on a 4:3 screen.
UiRect warning_row(int i) { return {390.0F, 172.0F + 54.0F * static_cast<float>(i), 500.0F, 46.0F}; }

Object& hidden(Object& object) {
  object.set_active(false);
  return object;
}

struct PanelButton {
  const char* name;
  const char* words;
  Icon icon;
  ColourRole role = ColourRole::primary;
};

/// Buttons side by side along the bottom of a middle panel; the level's
/// managers bind them.
void panel_buttons(World& world, Object& panel, std::initializer_list<PanelButton> buttons) {
  float x = middle_panel.x + 40.0F;
  for (const PanelButton& b : buttons) {
    make_button(world, &panel, b.name, {x, middle_panel.y + middle_panel.h - 100.0F, 160.0F, 70.0F},
                Binding{}, b.words, b.icon, b.role);
    x += 180.0F;
  }
}

/// A popup in the middle of the screen that takes every press until it is answered.
Object& popup(World& world, Object& parent, const char* name, const char* sprite_name, const char* title,
              Icon icon, ColourRole role = ColourRole::plain) {
  return make_board(world, &parent, name, middle_panel, sprite_name, look(LookKind::popup, title, icon, role),
                    Layer::popup, true)
      .object();
}

/// A line of words in a popup, under its title.
Text& say(World& world, Object& parent, const char* name, int line, const char* words) {
  return make_label(world, &parent, name,
                    {middle_panel.x + 40.0F, middle_panel.y + 100.0F + 56.0F * line, 520.0F, 44.0F}, words,
                    28.0F);
}

constexpr PanelButton restart_button{"restart", "Restart", Icon::restart};
constexpr PanelButton menu_button{"menu", "Menu", Icon::menu, ColourRole::muted};

/// What a pause panel says, and its buttons: the pause button's panel and the
/// menu button's paged one alike.
void say_paused(World& world, Object& panel) {
  say(world, panel, "waiting", 1, "The ride waits for you.");
  panel_buttons(world, panel,
                {{"resume", "Resume", Icon::play, ColourRole::good}, restart_button, menu_button});
}

// The ride's head-up display: warnings, charge popups, the second pause
// panel, the low-fuel notice, the dashboard, the map, the no-seat notice and
// the countdown widget. What shows them comes with the ride.
void build_ride_hud(World& world, Object& hud) {
  // The warnings show exactly while the game shows their objects; the
  // speeding one's words count down to the fine (game/level/warning_words).
  Object& warn = world.create("warn", &hud);
  anchor_to(warn, Anchor::top);
  hidden(make_banner(world, &warn, "speeding", warning_row(0), "Slow down!", Icon::speed, ColourRole::bad)
             .object());
  hidden(
      make_banner(world, &warn, "low_fuel", warning_row(1), "Low fuel: tap to refuel", Icon::fuel).object());
  hidden(make_banner(world, &warn, "low_time", warning_row(2), "Time is running out", Icon::clock).object());

  Object& fine_pop =
      hidden(popup(world, hud, "fine_pop", "fine_popup", "Speeding fine", Icon::fine, ColourRole::bad));
  say(world, fine_pop, "why", 0, "You drove too fast for too long.");
  say(world, fine_pop, "what", 1, "Pay the fine to drive on.");
  panel_buttons(world, fine_pop, {{"pay", "Pay", Icon::money, ColourRole::good}});
  // The button's words carry the fine, a little wider than the others.
  fine_pop.find_child("pay")->get<Button>()->rect.w = 260.0F;
  fine_pop.find_child("pay")->get<Text>()->rect.w = 260.0F;
  Object& fuel_pop =
      hidden(popup(world, hud, "fuel_pop", "fuel_popup", "Low fuel", Icon::fuel, ColourRole::warning));
  say(world, fuel_pop, "why", 0, "The tank is nearly empty.");
  say(world, fuel_pop, "what", 1, "Fill it up to drive on.");
  panel_buttons(world, fuel_pop,
                {{"buy", "Refuel", Icon::fuel, ColourRole::good}, {"close", "Close", Icon::close}});
  fuel_pop.find_child("buy")->get<Button>()->rect.w = 200.0F;
  fuel_pop.find_child("buy")->get<Text>()->rect.w = 200.0F;
  for (const char* at : {"close"}) {
    Object& b = *fuel_pop.find_child(at);
    b.get<Button>()->rect.x += 40.0F;
    b.get<Text>()->rect.x += 40.0F;
  }
  anchor_to(hidden(make_button(world, &hud, "fl_btn", {900.0F, 452.0F, 140.0F, 64.0F}, Binding{}, "Refuel",
                               Icon::fuel, ColourRole::accent)
                       .object()),
            Anchor::top_right);

  // The paged pause panel: the book carries the title, its pages what the
  // pause panel says and its buttons (only the page the pause opens has any).
  Object& panel = hidden(popup(world, hud, "panel", "pause_book", "Paused", Icon::pause));
  for (int page = 0; page < 3; ++page) {
    Object& p = hidden(make_board(world, &panel, "page_" + std::to_string(page), middle_panel, "pause_page",
                                  look(LookKind::none))
                           .object());
    if (page == 1) {
      say_paused(world, p);
    }
  }
  anchor_to(hidden(make_banner(world, &hud, "low_fuel", warning_row(3), "Low fuel", Icon::fuel).object()),
            Anchor::top);
  // Nothing of the game opens it, and it has no button: it may not hold the player.
  Object& low_fuel_panel = hidden(
      make_board(world, &hud, "low_fuel_panel", middle_panel, "low_fuel_panel",
                 look(LookKind::popup, "Low fuel", Icon::fuel, ColourRole::warning), Layer::popup, false)
          .object());
  say(world, low_fuel_panel, "what", 0, "Refuel at the fuel button.");

  // A read-out of the tank, not a control: the gauge look leaves it out of reach.
  auto& fuel = world.create("fuel", &hud).add<Slider>();
  fuel.rect = {1056.0F, 452.0F, 200.0F, 72.0F};
  fuel.set_value(1.0F);
  set_look(fuel.object(), look(LookKind::gauge, {}, Icon::fuel));
  anchor_to(fuel.object(), Anchor::top_right);
  // The face is a sprite the dashboard switches, drawn over a look of none;
  // it sits in the map's lower right corner, the limit in its upper left.
  anchor_to(make_panel(world, &hud, "people_status", {1192.0F, 332.0F, 58.0F, 58.0F}, "face_0").object(),
            Anchor::top_right);
  Text& speed = make_figure(world, &hud, "speed", {1056.0F, 404.0F, 200.0F, 44.0F}, Icon::speed, 30.0F);
  speed.text = "0  Km/h";
  anchor_to(speed.object(), Anchor::top_right);
  anchor_to(hidden(make_banner(world, &hud, "no_seat", warning_row(4), "No seat free", Icon::seat).object()),
            Anchor::top);

  // The countdown widget is only its children: the number and the ring show
  // while a countdown stop counts, and nothing shows between countdowns.
  Object& waiter = world.create("waiter", &hud);
  waiter.set_tag("waiter");
  hidden(make_label(world, &waiter, "Text", {610.0F, 420.0F, 60.0F, 60.0F}, {}, 48.0F).object());
  hidden(make_panel(world, &waiter, "load", {580.0F, 390.0F, 120.0F, 120.0F}, "loading_ring").object());
}
} // namespace

void build_hud(World& world, game::game_manager& parts, const TownPlan& /*plan*/) {
  Object& hud = world.create("hud");
  set_look(hud, look(LookKind::none), Layer::hud);
  // First, so the limit and the face are drawn on its corners.
  auto& map = world.create("minimap", &hud).add<Minimap>();
  map.rect = {1056.0F, 196.0F, 200.0F, 200.0F};
  map.extent = {160.0F, 0.0F, 160.0F};
  anchor_to(map.object(), Anchor::top_right);

  const auto held = [](Text& figure, Anchor anchor) -> Text& {
    anchor_to(figure.object(), anchor);
    return figure;
  };
  parts.seats = ref_of(held(make_figure(world, &hud, "seats", left_row(0), Icon::seat), Anchor::top_left));
  parts.drops =
      ref_of(held(make_figure(world, &hud, "drops", left_row(1), Icon::deliveries), Anchor::top_left));
  parts.earns = ref_of(held(make_figure(world, &hud, "earns", left_row(2), Icon::money), Anchor::top_left));

  parts.lic = ref_of(held(make_figure(world, &hud, "lic", right_row(0), Icon::rank), Anchor::top_right));
  parts.cost = ref_of(held(make_figure(world, &hud, "cost", right_row(1), Icon::fine), Anchor::top_right));
  parts.f_cost =
      ref_of(held(make_figure(world, &hud, "f_cost", right_row(2), Icon::fuel), Anchor::top_right));
  // The limit as a round road sign on the map's corner.
  Text& limit = make_label(world, &hud, "s_limit", {1060.0F, 200.0F, 68.0F, 68.0F});
  set_look(limit.object(), look(LookKind::sign));
  parts.s_limit = ref_of(held(limit, Anchor::top_right));

  Image& stars = make_board(world, &hud, "stars", {530.0F, 16.0F, 220.0F, 56.0F}, "star_counter",
                            look(LookKind::panel, {}, Icon::star, ColourRole::dark));
  anchor_to(stars.object(), Anchor::top);
  parts.stars = ref_of(stars.object());
  parts.m_stars = ref_of(make_label(world, &stars.object(), "m_stars", {590.0F, 24.0F, 150.0F, 40.0F}));
  Image& timer = make_board(world, &hud, "timer", {530.0F, 80.0F, 220.0F, 56.0F}, "clock",
                            look(LookKind::panel, {}, Icon::clock, ColourRole::dark));
  anchor_to(timer.object(), Anchor::top);
  parts.timer = ref_of(timer.object());
  parts.m_time = ref_of(make_label(world, &timer.object(), "m_time", {590.0F, 88.0F, 150.0F, 40.0F}));

  parts.score = ref_of(make_label(world, &hud, "score", {490.0F, 430.0F, 300.0F, 60.0F}, {}, 40.0F).object());
  parts.staar = ref_of(make_label(world, &hud, "staar", {490.0F, 494.0F, 300.0F, 50.0F}, {}, 32.0F).object());

  Object& complete =
      popup(world, hud, "game_com", "complete_board", "Level complete", Icon::trophy, ColourRole::good);
  say(world, complete, "well_done", 0, "Well driven!");
  // The game writes the stars won and the earnings when the level completes.
  parts.com_what = ref_of(say(world, complete, "com_what", 1, ""));
  panel_buttons(world, complete,
                {menu_button, restart_button, {"next", "Next", Icon::next, ColourRole::good}});
  parts.game_com = ref_of(complete);
  Object& failed = popup(world, hud, "game_fail", "failed_board", "Level failed", Icon::sad, ColourRole::bad);
  // The game writes which rule failed the level.
  parts.fail_why = ref_of(say(world, failed, "fail_why", 0, ""));
  say(world, failed, "try_again", 1, "Try the level again.");
  panel_buttons(world, failed, {menu_button, restart_button});
  parts.game_fail = ref_of(failed);

  Object& handler_object = world.create("panel_handler", &hud);
  auto& handler = handler_object.add<game::panel_handler>();
  Object& paused = popup(world, handler_object, "game_paused", "pause", "Paused", Icon::pause);
  say_paused(world, paused);
  handler.game_paused = ref_of(paused);
  build_ride_hud(world, hud);
  make_saving_notice(world, &hud, hud);
}

} // namespace tav::content
