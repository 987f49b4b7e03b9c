#pragma once
// The game's own script commands and queries, on top of the protocol: what
// the menu asked of the phone, the showroom as the player sees it, the town's
// stops and traffic, and whole rides with the game's ride driver. It also
// names the record the protocol's `stats` shows: the level's statistics.
//
// Index:
//   [SECTION] menu                android links showroom (session_menu.cpp)
//   [SECTION] town                stops traffic place goto cruise (session_town.cpp)
//   [SECTION] ride                run-level (session_ride.cpp)
//   [SECTION] ads                 ad (session_ads.cpp)

#include "platform/ride_driver.hpp"
#include "sim/command_set.hpp"
#include "sim/session.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::sim {

class GameCommands final : public CommandSet {
public:
  explicit GameCommands(Session& session);

  std::optional<json> run(std::string_view verb, std::span<const Word> args) override;
  [[nodiscard]] std::span<const QueryForm> query_forms() const override;
  json query(const Query& query) override;
  [[nodiscard]] std::vector<std::string_view> usage_lines() const override;

private:
  using Words = std::span<const Word>;
  using GameTimeRun = Session::GameTimeRun;
  struct Command {
    std::string_view name;
    std::string_view usage;
    json (GameCommands::*run)(Words args);
  };
  [[nodiscard]] static std::span<const Command> commands();

  void step() { session_.step(); }
  [[nodiscard]] std::uint64_t parse_cap(Words args) const { return session_.parse_cap(args); }
  GameTimeRun run_game_time(double seconds, std::uint64_t cap,
                            const std::function<void(std::uint64_t frames)>& before_each = {}) {
    return session_.run_game_time(seconds, cap, before_each);
  }
  json vehicle_view() { return session_.vehicle_view(); }

  // [SECTION] menu
  json cmd_android(Words args);
  json cmd_links(Words args);
  json cmd_showroom(Words args);
  [[nodiscard]] json android_view() const;
  [[nodiscard]] json links_view() const;
  json showroom_view();

  // [SECTION] town
  json cmd_stops(Words args);
  json cmd_traffic(Words args);
  json cmd_place(Words args);
  json cmd_goto(Words args);
  json cmd_cruise(Words args);
  json stops_view();
  json traffic_view();

  // [SECTION] ride
  json cmd_run_level(Words args);
  /// The game's ride driver, made when `run-level` first needs it.
  RideDriver& ride();

  // [SECTION] ads
  json cmd_ad(Words args);
  json ad_view();

  Session& session_;
  Process& process_;
  const SessionLimits limits_;
  std::unique_ptr<RideDriver> ride_;
};

} // namespace tav::sim
