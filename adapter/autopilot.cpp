#include "adapter/autopilot.hpp"

#include "adapter/level_record.hpp"
#include "adapter/ride_events.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/ride_driver.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/locking.hpp"
#include "game/state/game_stats.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/ui.hpp"
#include "sim/command_error.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tav::sim {

namespace {

// The opening's hand-off and the loading overlay take seconds (and the
// first loading bar 500 frames, however long they are); a minute of frames,
// and never fewer than these, means the game went somewhere the autopilot
// does not know.
constexpr double scene_wait_seconds = 60.0;
constexpr std::uint64_t fewest_scene_frames = 2000;

class AutopilotStuck : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using LevelButtons = std::vector<Ref<Button>> game::locking::*;

struct ModeScreens {
  std::string_view button;    ///< on the mode screen
  std::string_view sub_panel; ///< under the overlay
  LevelButtons levels;        ///< the level buttons, from level 1; none for the free ride
};

ModeScreens screens_of(AutopilotMode mode) {
  switch (mode) {
  case AutopilotMode::career:
    return {"career", "career", &game::locking::caeer_level};
  case AutopilotMode::challenge:
    return {"challenge", "challenge", &game::locking::ch_level};
  case AutopilotMode::free:
    break;
  }
  return {"free", "free_ride", nullptr};
}

// The path of a panel the level's manager shows; empty while there is none.
std::string panel_path(const World& world, Ref<Object> game::game_manager::*panel) {
  const auto* manager = world.find_first<game::game_manager>(true);
  const Object* object = manager != nullptr ? (manager->*panel).get() : nullptr;
  return object != nullptr ? object->path() : std::string();
}

} // namespace

Autopilot::Autopilot(Process& process, FrameDriver& frames, AutopilotPlan plan, AutopilotWatch::Emit emit,
                     RideDriver* ride)
    : process_(process), plan_(plan), watch_(process, std::move(emit)), frames_(frames, watch_),
      session_(process, frames_),
      own_ride_(ride != nullptr ? nullptr : std::make_unique<game::ride_driver>()),
      ride_(ride != nullptr ? ride : own_ride_.get()) {}

void Autopilot::press(const std::string& path) {
  try {
    session_.press(path);
  } catch (const CommandError& refused) {
    throw AutopilotStuck("'press " + path + "' failed: " + refused.what());
  }
  // A press acts between frames: a purchase shows before the next one.
  watch_.look();
}

bool Autopilot::shown(std::string_view path) {
  const Object* object = process_.world().find(path);
  return object != nullptr && object->active_in_hierarchy();
}

bool Autopilot::reachable(std::string_view path) {
  const Object* object = process_.world().find(path);
  if (object == nullptr || !object->active_in_hierarchy()) {
    return false;
  }
  const auto* button = object->get<Button>();
  return button != nullptr && button->enabled() && button->interactable;
}

void Autopilot::wait_for_scene(std::string_view name, std::uint64_t frames) {
  if (!session_.until_scene(name, frames).held) {
    throw AutopilotStuck("the scene " + std::string(name) + " did not come within " + std::to_string(frames) +
                         " frames (the scene is " + std::string(process_.scenes().active_name()) + ")");
  }
}

json Autopilot::run() {
  std::string error;
  const auto scene_frames =
      std::max(fewest_scene_frames,
               static_cast<std::uint64_t>(std::ceil(scene_wait_seconds / process_.clock().frame_time())));
  try {
    try {
      session_.start();
    } catch (const CommandError& refused) {
      throw AutopilotStuck(std::string("'start' failed: ") + refused.what());
    }
    watch_.look();
    wait_for_scene("menu", scene_frames);
    for (int played = 0; played < plan_.levels; ++played) {
      to_showroom();
      shop();
      choose_level();
      if (finished_) {
        break;
      }
      wait_for_scene("level", scene_frames);
      play_level();
      leave_level();
      wait_for_scene("menu", scene_frames);
    }
  } catch (const std::exception& stuck) {
    error = stuck.what();
  }
  return summary(error);
}

// From the title screen, or from a mode's level choice after "next".
void Autopilot::to_showroom() {
  if (shown("main_ui")) {
    press("main_ui/play");
    return;
  }
  for (const AutopilotMode mode : {AutopilotMode::career, AutopilotMode::challenge, AutopilotMode::free}) {
    const std::string close = "panel/" + std::string(screens_of(mode).sub_panel) + "/close";
    if (reachable(close)) {
      press(close);
    }
  }
  press("mode_ui/back");
}

// The showroom opens on the stored vehicle, after the first visit the newest
// owned one: look at the next, buy it when the requirements hold (and so
// on), else go back.
void Autopilot::shop() {
  // A store left on a vehicle not owned (a player's, browsing): back to one that is.
  while (!reachable("auto_ui/play") && reachable("auto_ui/left")) {
    press("auto_ui/left");
  }
  while (reachable("auto_ui/right")) {
    press("auto_ui/right");
    if (reachable("auto_ui/play")) {
      continue; // owned already
    }
    if (!reachable("auto_ui/buy/buy_m")) {
      press("auto_ui/left");
      break;
    }
    press("auto_ui/buy/buy_m");
  }
  press("auto_ui/play");
}

void Autopilot::choose_level() {
  const ModeScreens screens = screens_of(plan_.mode);
  press("mode_ui/" + std::string(screens.button));
  const std::string panel = "panel/" + std::string(screens.sub_panel) + "/";
  std::string chosen;
  if (screens.levels == nullptr) {
    chosen = panel + "start";
    chosen_level_ = 0;
  } else {
    // The locks hold the mode's level buttons in level order.
    const auto* locks = process_.world().find_first<game::locking>(true);
    int newest = 0;
    std::string newest_path;
    for (std::size_t i = 0; locks != nullptr && i < (locks->*screens.levels).size(); ++i) {
      const Button* button = (locks->*screens.levels)[i].get();
      if (button != nullptr && reachable(button->object().path())) {
        newest = static_cast<int>(i + 1);
        newest_path = button->object().path();
      }
    }
    if (newest == 0) {
      throw AutopilotStuck("no " + std::string(screens.button) + " level is open");
    }
    // Winning the last level again raises nothing: the mode is done.
    if (newest <= newest_won_) {
      finished_ = true;
      return;
    }
    chosen_level_ = newest;
    chosen = newest_path;
  }
  // A career finished before this run opens its last level only as a replay,
  // which gains nothing and never completes.
  replay_ = plan_.mode == AutopilotMode::career &&
            chosen_level_ < game::read(process_.store(), game::keys::career_level);
  choice_ = {{"event", "choice"}, {"mode", autopilot_mode_name(plan_.mode)}};
  if (chosen_level_ != 0) {
    choice_["level"] = chosen_level_;
  }
  if (replay_) {
    choice_["replay"] = true;
  }
  choice_["vehicle"] = game::read(process_.store(), game::keys::player_auto);
  press(chosen);
  watch_.report(choice_);
}

// The game's ride driver plays the level the menu loaded; its events go out
// as the autopilot's own, the result with the choice it belongs to, and
// then the level's record.
void Autopilot::play_level() {
  const std::uint64_t first = process_.clock().frame();
  drive_level();
  json record = level_record(process_, {autopilot_mode_name(plan_.mode), chosen_level_, replay_});
  record["frames"] = process_.clock().frame() - first;
  watch_.report(record);
}

void Autopilot::drive_level() {
  RideDriver& ride = *ride_;
  ride.take_over();
  std::vector<RideEvent> events;
  int deliveries = 0;
  const auto level_frames =
      static_cast<std::uint64_t>(std::ceil(plan_.level_seconds / process_.clock().frame_time()));
  // A free ride and a replay have no result of their own: they end after
  // their deliveries, through the pause panel.
  const int deliveries_wanted = plan_.mode == AutopilotMode::free ? plan_.free_ride_deliveries
                                : replay_ ? game::career_replay_deliveries(chosen_level_)
                                          : 0;
  for (std::uint64_t frames = 0; !ride.finished(); ++frames) {
    if (deliveries_wanted > 0 && deliveries >= deliveries_wanted) {
      if (replay_) {
        report_replay();
      }
      return;
    }
    if (frames == level_frames) {
      throw AutopilotStuck("no result after " + std::to_string(level_frames) + " frames of the level");
    }
    ride.before_frame(process_);
    session_.step();
    ride.after_frame(process_, events);
    for (const RideEvent& happened : events) {
      json event = ride_event_json(happened);
      for (const char* level_only : {"ok", "frame", "time"}) {
        event.erase(level_only);
      }
      if (happened.kind == "delivery") {
        ++deliveries;
      }
      if (happened.kind == "result") {
        const bool won = event.value("result", std::string()) == "complete";
        event["won"] = won;
        with_choice(event);
        if (won && chosen_level_ > newest_won_) {
          newest_won_ = chosen_level_;
        }
      }
      watch_.report(event);
    }
    events.clear();
  }
}

void Autopilot::with_choice(json& result) const {
  for (const char* part : {"mode", "level", "vehicle", "replay"}) {
    if (choice_.contains(part)) {
      result[part] = choice_[part];
    }
  }
  result["stars"] = game::read(process_.store(), game::keys::player_stars);
}

// A replay played to its deliveries is done: the mode has nothing newer.
void Autopilot::report_replay() {
  const auto& stats = process_.globals().get<game::game_stats_record>();
  json result = {{"event", "result"},
                 {"result", "replay"},
                 {"earnings", stats.current_earning},
                 {"cash", game::read(process_.store(), game::keys::player_cash)},
                 {"won", false}};
  with_choice(result);
  newest_won_ = std::max(newest_won_, chosen_level_);
  watch_.report(result);
}

void Autopilot::leave_level() {
  const std::string complete = panel_path(process_.world(), &game::game_manager::game_com);
  const std::string failed = panel_path(process_.world(), &game::game_manager::game_fail);
  if (!complete.empty() && shown(complete)) {
    press(complete + "/next");
  } else if (!failed.empty() && shown(failed)) {
    press(failed + "/menu");
  } else {
    // A free ride has no result: the pause panel leads out.
    press("hud/pause");
    press("hud/panel_handler/game_paused/menu");
  }
}

json Autopilot::summary(const std::string& error) {
  const Store& store = process_.store();
  const AutopilotWatch::Tally& tally = watch_.tally();
  json vehicles = json::array();
  for (const game::Vehicle& vehicle : game::vehicle_catalogue) {
    if (game::is_owned(store, vehicle)) {
      vehicles.push_back(vehicle.number);
    }
  }
  json line = {{"event", "summary"},
               {"mode", autopilot_mode_name(plan_.mode)},
               {"levels_won", tally.won},
               {"levels_lost", tally.lost},
               {"replays", tally.replays},
               {"finished", finished_},
               {"cash", game::read(store, game::keys::player_cash)},
               {"stars", game::read(store, game::keys::player_stars)},
               {"rank", game::read(store, game::keys::player_license)},
               {"vehicles", vehicles},
               {"boardings", tally.boardings},
               {"deliveries", tally.deliveries},
               {"purchases", tally.purchases},
               {"game_time", process_.clock().time()},
               {"frames", process_.clock().frame()}};
  if (!error.empty()) {
    line["error"] = error;
  }
  return line;
}

} // namespace tav::sim
