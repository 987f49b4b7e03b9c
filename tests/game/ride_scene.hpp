#pragma once
// Small level scenes built by the test itself: a level manager with its
// labels, stops with map markers, a taxi, and the ride's other components on
// request. Scenes 0 and 1 are empty stand-ins for the opening and the menu,
// so the panels' loads can be watched; scene 2 is the one the test builds.

#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/records.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "game/vehicle/vehicle_hooks.hpp"
#include "platform/minimap.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tav::game::testing {

class RideScene : public ::testing::Test {
protected:
  RideScene() {
    register_records(process.globals());
    process.set_vehicle_hooks(std::make_unique<vehicle_hooks>());
    process.scenes().add(0, "opening", [](Process&) {});
    process.scenes().add(1, "menu", [](Process& p) { p.world().create("menu_marker"); });
    process.scenes().add(2, "level", [this](Process& p) {
      built_levels++;
      build(p.world());
    });
    first_time_only(store());
  }

  /// What scene 2 holds; the default is a manager and four waiting stops.
  std::function<void(World&)> build = [this](World& world) {
    add_stops(world, 4);
    add_manager(world);
  };

  /// Loads scene 2 at full speed, as a level's pause handler would, and runs its first frame.
  void start() {
    process.clock().set_time_scale(1.0F);
    ASSERT_TRUE(process.scenes().load(2));
    process.frame();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      process.frame();
    }
  }
  /// Frames until `seconds` of scaled time have passed at the play scale.
  void run(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  Store& store() { return process.store(); }
  game_stats_record& stats() { return process.globals().get<game_stats_record>(); }
  template <class R> R& record() { return process.globals().get<R>(); }
  game_manager& manager() { return *record<game_manager_record>().Static.get(); }

  Object& object(std::string_view path) {
    Object* found = process.world().find(path);
    if (found == nullptr) {
      throw std::runtime_error("no object " + std::string(path));
    }
    return *found;
  }
  Text& label(std::string_view path) { return *object(path).get<Text>(); }
  std::string text(std::string_view path) { return label(path).text; }
  bool shown(std::string_view path) { return object(path).active_self(); }
  MapMarker& marker(int stop) { return *object("stop_" + std::to_string(stop)).get<MapMarker>(); }
  std::string status(int stop) { return marker(stop).status; }

  [[nodiscard]] std::size_t ad_calls(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count(process.ads().calls().begin(), process.ads().calls().end(), name));
  }
  [[nodiscard]] std::size_t logged(std::string_view part) {
    const auto& lines = process.log().lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [part](std::string_view line) {
      return line.find(part) != std::string::npos;
    }));
  }

  // [SECTION] parts of a scene

  /// Stops stop_1 .. stop_n, each a map marker with its detector and two figures.
  static void add_stops(World& world, int count) {
    for (int i = 1; i <= count; ++i) {
      Object& stop = world.create("stop_" + std::to_string(i));
      stop.add<MapMarker>().status = "picker";
      for (const char* child : {"detector", "people", "WomanA"}) {
        world.create(child, &stop);
      }
    }
  }

  /// The level manager with every label and panel under "hud".
  static game_manager& add_manager(World& world) {
    Object& hud = world.find("hud") != nullptr ? *world.find("hud") : world.create("hud");
    game_manager configured;
    auto text_at = [&](const char* name) { return ref_of(world.create(name, &hud).add<Text>()); };
    configured.seats = text_at("seats");
    configured.drops = text_at("drops");
    configured.earns = text_at("earns");
    configured.m_stars = text_at("m_stars");
    configured.m_time = text_at("m_time");
    configured.lic = text_at("lic");
    configured.cost = text_at("cost");
    configured.f_cost = text_at("f_cost");
    configured.s_limit = text_at("s_limit");
    configured.score = text_at("score")->object().ref();
    configured.staar = text_at("staar")->object().ref();
    configured.stars = world.create("stars", &hud).ref();
    configured.timer = world.create("timer", &hud).ref();
    configured.game_com = world.create("game_com", &hud).ref();
    configured.game_fail = world.create("game_fail", &hud).ref();
    configured.fail_why = ref_of(world.create("fail_why", configured.game_fail.get()).add<Text>());
    configured.com_what = ref_of(world.create("com_what", configured.game_com.get()).add<Text>());
    configured.home = make_sprite("home");
    configured.indicator = make_sprite("indicator");
    return world.create("game_manager").add<game_manager>(std::move(configured));
  }

  /// The player's taxi. With a body it can be held; without one its speed
  /// stays where the test puts it.
  static VehicleController& add_taxi(World& world, bool with_body) {
    Object& taxi = world.create("taxi");
    taxi.set_tag("Player");
    if (with_body) {
      taxi.add<RigidBody>();
    }
    auto& controller = taxi.add<VehicleController>();
    controller.player_controlled = true;
    return controller;
  }

  int built_levels = 0;
  Process process{std::make_unique<MemoryStore>()};
};

inline constexpr Color green{0.0F, 1.0F, 0.0F, 1.0F};
inline constexpr Color red{1.0F, 0.0F, 0.0F, 1.0F};

} // namespace tav::game::testing
