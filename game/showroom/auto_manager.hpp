#pragma once
// The showroom's catalogue: the player's figures, the displayed vehicle's
// characteristics and gauges, whether it is owned, what it takes to buy it,
// and the purchase itself. The displayed vehicle is always the stored
// selection; the turntable swaps the model once it is down.
//
// [SECTION] configuration   the showroom's widgets, models and sprites
// [SECTION] entry points
// [SECTION] operations

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav::game {

struct Vehicle;

class auto_manager final : public ComponentOf<auto_manager> {
public:
  static constexpr float swap_height = -2.75F; ///< the platform swaps models below this height

  // [SECTION] configuration
  Ref<Button> left, right;             ///< browse arrows
  Ref<Button> play;                    ///< only for an owned vehicle
  Ref<Button> buy;                     ///< only for a locked vehicle
  Ref<Button> buy_m;                   ///< purchase confirmation, only when the requirements hold
  Ref<Image> status, engr;             ///< shown only while the vehicle is locked
  std::vector<Ref<Object>> auto_names; ///< name plates by vehicle number; 0 unused
  std::vector<Ref<Object>> veh_auto;   ///< turntable models by vehicle number; 0 unused
  std::vector<SpriteRef> engr_img;     ///< pictures by vehicle number; 0 unused
  std::vector<Ref<Object>> speed, power, capacity, mass, steer; ///< ten gauge segments each
  Ref<Text> sp_txt, pow_txt, mas_txt, cap_txt, str_txt;         ///< characteristics
  Ref<Text> cash, licence, stars;                               ///< the player's figures
  Ref<Text> p_req, l_req, s_req;                                ///< price, rank and stars asked
  Ref<Text> msg;                                                ///< whether the requirements hold
  Ref<Object> auto_Platform;                                    ///< the turntable
  Ref<Object> pur_img;                                          ///< purchase notice

  static constexpr auto fields() {
    using a = auto_manager;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{
        field("left", &a::left, config),         field("right", &a::right, config),
        field("play", &a::play, config),         field("buy", &a::buy, config),
        field("buy_m", &a::buy_m, config),       field("status", &a::status, config),
        field("engr", &a::engr, config),         field("auto_names", &a::auto_names, config),
        field("veh_auto", &a::veh_auto, config), field("engr_img", &a::engr_img, config),
        field("speed", &a::speed, config),       field("power", &a::power, config),
        field("capacity", &a::capacity, config), field("mass", &a::mass, config),
        field("steer", &a::steer, config),       field("sp_txt", &a::sp_txt, config),
        field("pow_txt", &a::pow_txt, config),   field("mas_txt", &a::mas_txt, config),
        field("cap_txt", &a::cap_txt, config),   field("str_txt", &a::str_txt, config),
        field("cash", &a::cash, config),         field("licence", &a::licence, config),
        field("stars", &a::stars, config),       field("p_req", &a::p_req, config),
        field("l_req", &a::l_req, config),       field("s_req", &a::s_req, config),
        field("msg", &a::msg, config),           field("auto_Platform", &a::auto_Platform, config),
        field("pur_img", &a::pur_img, config)};
  }

  // [SECTION] entry points
  void on_create() override;
  void on_first_frame() override;

  // [SECTION] operations
  void nxt();
  void pre();
  void showNextcar();
  void showPreviouscar();
  void buy_auto();
  /// Hides the purchase notice: its own button, or browsing on.
  void close_notice();
  void initialize(std::int32_t i);
  void set_req(std::int32_t price, std::int32_t rank, std::int32_t shown_stars);
  void get_status(std::string_view status_text);
  void assign_values(std::int32_t i);
  void all_false();

  static constexpr auto operations() {
    using Op = Operation<auto_manager>;
    return std::array{Op{"nxt", &auto_manager::nxt},
                      Op{"pre", &auto_manager::pre},
                      Op{"showNextcar", &auto_manager::showNextcar},
                      Op{"showPreviouscar", &auto_manager::showPreviouscar},
                      Op{"buy_auto", &auto_manager::buy_auto},
                      Op{"close_notice", &auto_manager::close_notice},
                      Op{"initialize", &auto_manager::initialize}};
  }

private:
  void check(const Vehicle& row);
  void one_two_three(std::int32_t speed_bars, std::int32_t power_bars, std::int32_t steer_bars,
                     std::int32_t mass_bars, std::int32_t capacity_bars);
  void swap_model();
  void select(std::int32_t vehicle);
  void show_figures();
};

struct auto_manager_record {
  static constexpr std::string_view record_name = "auto_manager";

  Ref<auto_manager> Static;    ///< the showroom; the turntable calls through it
  std::int32_t auto_Index = 0; ///< the vehicle displayed, read back from "player_auto"

  static constexpr auto fields() {
    return std::tuple{field("Static", &auto_manager_record::Static, FieldRole::read_only),
                      field("auto_Index", &auto_manager_record::auto_Index)};
  }
};

} // namespace tav::game
