/*
 * Turns changes in the game's scene and store into events and keeps the run's tally. Each look
 * compares the active scene and a fresh snapshot of rank and owned vehicles with the ones
 * remembered, reports the differences, then remembers the new state. Events from elsewhere enter
 * through the same report, so counting and stamping happen in one place.
 */
#include "adapter/autopilot_watch.hpp"

#include <string_view>

namespace tav::sim {

// The first snapshot makes vehicles owned before the run the baseline, so they are not told as
// purchases.
AutopilotWatch::AutopilotWatch(Process& process, Emit emit) : process_(process), emit_(std::move(emit)) {
  progress_ = progress_now();
}

void AutopilotWatch::report(json event) {
  const std::string kind = event.value("event", std::string());
  if (kind == "boarding") {
    ++tally_.boardings;
  } else if (kind == "delivery") {
    ++tally_.deliveries;
  } else if (kind == "result") {
    // Tested before "won": a replay carries won = false and would otherwise count as a lost level.
    if (event.value("result", std::string()) == "replay") {
      ++tally_.replays;
    } else {
      ++(event.value("won", false) ? tally_.won : tally_.lost);
    }
  } else if (kind == "purchase") {
    ++tally_.purchases;
  } else if (kind == "rank_up") {
    ++tally_.rank_ups;
  }
  event["frame"] = process_.clock().frame();
  event["game_time"] = process_.clock().time();
  emit_(event);
}

AutopilotWatch::Progress AutopilotWatch::progress_now() const {
  const Store& store = process_.store();
  Progress progress;
  progress.rank = game::read(store, game::keys::player_license);
  for (std::size_t i = 0; i < game::vehicle_catalogue.size(); ++i) {
    progress.owned[i] = game::is_owned(store, game::vehicle_catalogue[i]);
  }
  return progress;
}

void AutopilotWatch::look() {
  if (const std::string_view scene = process_.scenes().active_name(); scene != scene_) {
    scene_ = std::string(scene);
    report({{"event", "scene"}, {"scene", scene_}});
  }
  look_at_progress();
}

void AutopilotWatch::look_at_progress() {
  const Progress now = progress_now();
  // Before the first run has written its rows there is no rank yet: what it
  // writes (vehicle 1, rank 1) was given, not earned.
  if (progress_.rank == 0) {
    progress_ = now;
    return;
  }
  const Store& store = process_.store();
  for (std::size_t i = 0; i < now.owned.size(); ++i) {
    if (now.owned[i] && !progress_.owned[i]) {
      // Vehicles are numbered from 1, so index 0 goes out as vehicle 1.
      report(
          {{"event", "purchase"}, {"vehicle", i + 1}, {"cash", game::read(store, game::keys::player_cash)}});
    }
  }
  // One event however far the rank rose: from 2 to 4 tells only rank 4.
  if (now.rank > progress_.rank) {
    report({{"event", "rank_up"}, {"rank", now.rank}});
  }
  progress_ = now;
}

} // namespace tav::sim
