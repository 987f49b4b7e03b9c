// The ride's components of a level, configured from the head-up display and
// the stops the other builders made: the dashboard monitor, the warnings and
// their popups, the second pause panel with the low-fuel notice, and the stop
// manager of countdown stops when the town has such stops. Each reference is
// found by the name of the field it fills; one the scene lacks stays empty
// and is reported when the component is created. Buttons are bound where the
// display has them; the pause button and the pause panel's buttons are made
// where it has none.

#include "content/level/level_parts.hpp"
#include "content/widgets.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/panel_handler.hpp"
#include "game/level/panel_manager.hpp"
#include "game/level/setup.hpp"
#include "game/level/warning_manager.hpp"
#include "game/level/warning_words.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "platform/world.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace tav::content {

namespace {
using game::ref_of;

Ref<Object> object_at(const World& world, std::string_view path) {
  Object* found = world.find(path);
  return found == nullptr ? Ref<Object>{} : found->ref();
}

template <class T> Ref<T> widget_at(const World& world, std::string_view path) {
  Object* found = world.find(path);
  T* widget = found == nullptr ? nullptr : found->get<T>();
  return widget == nullptr ? Ref<T>{} : ref_of(*widget);
}

/// Binds the button at `path`, if the scene has one, to `binding`.
void bind_button(const World& world, std::string_view path, Binding binding) {
  if (Object* found = world.find(path)) {
    if (auto* button = found->get<Button>()) {
      button->on_click = std::move(binding);
    }
  }
}

// Made first of the ride's parts: the warnings read the flags it writes in
// the same frame.
void build_dashboard(World& world, Object& hud) {
  auto& dash = world.create("dashboard_inputs", &hud).add<game::DashboardInputs>();
  dash.fuel = widget_at<Slider>(world, "hud/fuel");
  dash.score = object_at(world, "hud/score");
  dash.earns = widget_at<Text>(world, "hud/earns");
  dash.people_status = widget_at<Image>(world, "hud/people_status");
  for (int face = 0; face < 6; ++face) {
    dash.emoji.push_back(sprite("face_" + std::to_string(face)));
  }
  dash.speed = widget_at<Text>(world, "hud/speed");
}

void build_warnings(World& world, Object& hud) {
  auto& warnings = world.create("warning_manager", &hud).add<game::warning_manager>();
  warnings.warn = object_at(world, "hud/warn");
  warnings.fine_pop = object_at(world, "hud/fine_pop");
  warnings.fuel_pop = object_at(world, "hud/fuel_pop");
  warnings.fl_btn = object_at(world, "hud/fl_btn");
  bind_button(world, "hud/fl_btn", game::bind_operation<&game::warning_manager::show_fuel>(warnings));
  // The fuel button shows only after a popup was closed unbought, so the
  // low-fuel warning itself is what opens the popup first.
  if (Object* low_fuel = world.find("hud/warn/low_fuel");
      low_fuel != nullptr && low_fuel->get<Button>() == nullptr) {
    auto& tap = low_fuel->add<Button>();
    if (const auto* label = low_fuel->get<Text>()) {
      tap.rect = label->rect;
    }
    tap.on_click = game::bind_operation<&game::warning_manager::show_fuel>(warnings);
  }
  bind_button(world, "hud/fine_pop/pay", game::bind_operation<&game::warning_manager::show_fine>(warnings));
  bind_button(world, "hud/fuel_pop/buy", game::bind_operation<&game::warning_manager::get_fuel>(warnings));
  bind_button(world, "hud/fuel_pop/close",
              game::bind_operation<&game::warning_manager::cancel_fuel>(warnings));
  auto& words = world.create("warning_words", &hud).add<game::warning_words>();
  words.speeding = widget_at<Text>(world, "hud/warn/speeding");
  words.pay = widget_at<Text>(world, "hud/fine_pop/pay");
  words.refuel = widget_at<Text>(world, "hud/fuel_pop/buy");
}

/// Without a pause button the player could not pause, and without buttons on
/// the pause panel the pause the background brings could not be left.
void add_missing_pause_buttons(World& world, Object& hud, const game::panel_handler& handler) {
  if (hud.find_child("pause") == nullptr) {
    anchor_to(make_button(world, &hud, "pause", {1180.0F, 24.0F, 76.0F, 76.0F}, Binding{}, {}, Icon::pause)
                  .object(),
              Anchor::top_right);
  }
  Object* panel = handler.game_paused.get();
  if (panel == nullptr || panel->child_count() > 0) {
    return;
  }
  struct Choice {
    const char* name;
    const char* words;
    Icon icon;
    ColourRole role;
  };
  float x = 380.0F;
  for (const Choice& c : {Choice{"resume", "Resume", Icon::play, ColourRole::good},
                          Choice{"restart", "Restart", Icon::restart, ColourRole::primary},
                          Choice{"menu", "Menu", Icon::menu, ColourRole::muted}}) {
    make_button(world, panel, c.name, {x, 480.0F, 160.0F, 70.0F}, Binding{}, c.words, c.icon, c.role);
    x += 180.0F;
  }
}

void build_panels(World& world, Object& hud) {
  auto& pages = world.create("panel_manager", &hud).add<game::panel_manager>();
  pages.panel = object_at(world, "hud/panel");
  pages.low_fuel = object_at(world, "hud/low_fuel");
  pages.low_fuel_panel = object_at(world, "hud/low_fuel_panel");
  bind_button(world, "hud/panel/page_1/resume",
              game::bind_operation<&game::panel_manager::game_resume>(pages));
  bind_button(world, "hud/panel/page_1/restart",
              game::bind_operation<&game::panel_manager::game_restart>(pages));
  bind_button(world, "hud/panel/page_1/menu", game::bind_operation<&game::panel_manager::game_menu>(pages));
  // The paged pause panel gets its own button beside the plain pause, so a
  // player can reach it too.
  anchor_to(make_button(world, &hud, "options", {1180.0F, 110.0F, 76.0F, 76.0F},
                        game::bind_operation<&game::panel_manager::game_paused>(pages), {}, Icon::menu)
                .object(),
            Anchor::top_right);

  auto* handler = world.find_first<game::panel_handler>(true);
  if (handler == nullptr) {
    return;
  }
  add_missing_pause_buttons(world, hud, *handler);
  for (std::string_view panel : {"hud/panel_handler/game_paused", "hud/game_com", "hud/game_fail"}) {
    const std::string at(panel);
    bind_button(world, at + "/resume", game::bind_operation<&game::panel_handler::on_GameResume>(*handler));
    bind_button(world, at + "/restart", game::bind_operation<&game::panel_handler::on_GameRestart>(*handler));
    bind_button(world, at + "/menu", game::bind_operation<&game::panel_handler::on_GameMenu>(*handler));
    bind_button(world, at + "/next", game::bind_operation<&game::panel_handler::nxt>(*handler));
  }
  bind_button(world, "hud/pause", game::bind_operation<&game::panel_handler::on_GamePaused>(*handler));
}

// Only a town of countdown stops has their manager's labels.
void build_countdown_stops(World& world, const game::game_manager& manager) {
  Object* labels = world.find("hud/stop_manager");
  if (labels == nullptr) {
    return;
  }
  auto& stops = labels->add<game::setup>();
  stops.home = manager.home;
  stops.indicator = manager.indicator;
  stops.seats = widget_at<Text>(world, "hud/stop_manager/seats");
  stops.pick_ups = widget_at<Text>(world, "hud/stop_manager/pick_ups");
  stops.cash = widget_at<Text>(world, "hud/stop_manager/cash");
}
} // namespace

void build_ride(World& world, const game::game_manager& manager) {
  Object* hud = world.find("hud");
  if (hud == nullptr) {
    return;
  }
  build_dashboard(world, *hud);
  build_warnings(world, *hud);
  build_panels(world, *hud);
  build_countdown_stops(world, manager);
}

} // namespace tav::content
