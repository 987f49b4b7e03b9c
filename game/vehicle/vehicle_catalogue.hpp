#pragma once
// The vehicles, one row each: what they do in a level (seats, fuel
// price, speed limit), how their templates look, and what the showroom shows
// and asks for them. The level's statistics, the vehicle spawner and the
// level content all read this one table.

#include "game/state/settings_keys.hpp"
#include "platform/math.hpp"
#include "platform/render.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace tav {
class Process;
}

namespace tav::game {

/// The template's body in the level.
struct VehicleLook {
  Vec3 size; ///< metres: width, height, length
  Color color;
  Model model;  ///< the roof and cab the window draws, the same on the turntable as in the level
  Color livery; ///< the stripe along the body
  Color roof;
};

/// The characteristics as the showroom prints them.
struct ShowroomTexts {
  std::string_view speed, power, mass, seats, steering;
};

/// Lit segments, of ten, of the showroom's gauges.
struct GaugeBars {
  std::int32_t speed, power, steering, mass, capacity;
};

struct Vehicle {
  std::int32_t number;       ///< as stored in "player_auto", from 1
  Setting<Ownership> status; ///< whether the player owns it
  std::int32_t seats;        ///< passengers it carries
  std::int32_t fuel_cost;    ///< dollars per full tank
  float speed_limit;         ///< km/h; faster draws speeding fines
  VehicleLook look;
  std::int32_t price;         ///< game cash it costs in the showroom
  std::int32_t required_rank; ///< lowest driver rank that may buy it
  std::int32_t shown_stars;   ///< star requirement the showroom shows; nothing tests it
  float top_speed; ///< km/h the vehicle physics reaches; a little above speed_limit, so speeding is possible
  float body_mass; ///< kg of the physics body (the showroom's mass text is the brochure's)
  float engine_force; ///< N at the driven wheels
  ShowroomTexts texts;
  GaugeBars bars;
};

// clang-format off
// Texts and bars as the showroom shows them: speed, power, mass, seats,
// steering; bars of speed, power, steering, mass, capacity.
inline constexpr std::array<Vehicle, 5> vehicle_catalogue{{
  // n status         seats fuel limit   look: size, colour, model, livery, roof                                                        price rank stars top     kg      force    texts                                           bars
  {1, keys::status_1, 2,    15,  35.0F,  {{1.4F, 1.6F, 2.6F}, {0.95F, 0.8F, 0.1F, 1.0F}, Model::taxi_canopy, {0.1F, 0.1F, 0.1F, 1.0F}, {0.08F, 0.3F, 0.15F, 1.0F}},    2500, 3,   22,   40.0F, 400.0F, 1600.0F,  {"40 Km/h",  "1000", "1000 kg", "2",  "20"},    {4, 5, 4, 5, 3}},
  {2, keys::status_2, 3,    20,  50.0F,  {{1.5F, 1.7F, 2.9F}, {0.2F, 0.6F, 0.3F, 1.0F}, Model::taxi_hardtop, {0.95F, 0.8F, 0.1F, 1.0F}, {0.9F, 0.88F, 0.8F, 1.0F}},     2500, 4,   20,   60.0F, 450.0F, 2000.0F,  {"60 Km/h",  "1200", "1100 kg", "3",  "25"},    {5, 6, 5, 6, 4}},
  {3, keys::status_3, 4,    25,  65.0F,  {{1.6F, 1.7F, 3.2F}, {0.2F, 0.4F, 0.8F, 1.0F}, Model::taxi_rack, {0.95F, 0.95F, 0.95F, 1.0F}, {0.1F, 0.15F, 0.35F, 1.0F}},     4000, 7,   35,   80.0F, 500.0F, 2500.0F,  {"80 Km/h",  "1400", "1200 kg", "4",  "30"},    {6, 7, 6, 7, 5}},
  {4, keys::status_4, 5,    30,  80.0F,  {{1.7F, 1.8F, 3.5F}, {0.8F, 0.2F, 0.2F, 1.0F}, Model::taxi_van, {0.95F, 0.95F, 0.95F, 1.0F}, {0.95F, 0.95F, 0.95F, 1.0F}},     5500, 10,  50,   100.0F, 550.0F, 3000.0F,  {"100 Km/h", "1600", "1300 kg", "5",  "35"},    {7, 8, 7, 8, 6}},
  {5, keys::status_5, 6,    35,  100.0F, {{1.8F, 1.9F, 3.9F}, {0.15F, 0.15F, 0.15F, 1.0F}, Model::taxi_sign, {0.85F, 0.65F, 0.2F, 1.0F}, {0.15F, 0.15F, 0.15F, 1.0F}},  7500, 13,  75,   125.0F, 600.0F, 3600.0F,  {"125 Km/h", "1800", "1400 kg", "6",  "40"},    {8, 9, 8, 9, 8}},
}};
// clang-format on

namespace detail {
constexpr bool catalogue_is_numbered() {
  for (std::size_t i = 0; i < vehicle_catalogue.size(); ++i) {
    if (vehicle_catalogue[i].number != static_cast<std::int32_t>(i + 1)) {
      return false;
    }
  }
  return true;
}
} // namespace detail
static_assert(detail::catalogue_is_numbered(), "vehicle n is row n, counted from 1");

/// The row of vehicle `number`, or nullptr for a number without one.
[[nodiscard]] constexpr const Vehicle* find_vehicle(std::int32_t number) {
  if (number < 1 || number > static_cast<std::int32_t>(vehicle_catalogue.size())) {
    return nullptr;
  }
  return &vehicle_catalogue[static_cast<std::size_t>(number - 1)];
}

/// Whether the player owns `vehicle`: its status says "unlock".
[[nodiscard]] inline bool is_owned(const Store& store, const Vehicle& vehicle) {
  return read(store, vehicle.status) == Ownership::unlock;
}

/// The row of the stored "player_auto". A number without a row gives nullptr
/// and one log line naming `who` and the `consequence`; a missing key gives
/// nullptr silently, as every missing key does.
[[nodiscard]] const Vehicle* stored_vehicle(Process& process, std::string_view who,
                                            std::string_view consequence);

} // namespace tav::game
