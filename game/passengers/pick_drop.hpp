#pragma once
// The passenger agent: answers a completed wait at a stop. At a waiting stop
// a man or a woman walks to the vehicle for three seconds and a seated copy
// rides in the lowest free seat; at a destination the rider of the highest
// occupied seat walks to the stop and the copy goes. The level manager then
// draws a destination or pays. A full vehicle gets a notice instead.

#include "game/passengers/vehicle_markers.hpp"
#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav::game {

struct pick_drop_record {
  static constexpr std::string_view record_name = "pick_drop";

  Ref<Object> player; ///< the vehicle, found on the agent's first frame

  static constexpr auto fields() {
    return std::tuple{field("player", &pick_drop_record::player, FieldRole::read_only)};
  }
};

class pick_drop final : public ComponentOf<pick_drop> {
public:
  Ref<Object> no_seat;               ///< the notice that no seat is free
  Ref<Object> male, female;          ///< templates of the seated figures
  std::vector<Ref<seat_no>> seats;   ///< every seat marker of the level, in lookup order
  std::vector<Ref<Object>> seat_num; ///< their objects, index for index
  std::vector<Ref<Object>> sawari;   ///< the figure in each seat; empty when none or destroyed
  /// Hidden copies of each figure, one per seat, made on the first frame: a
  /// boarding shows one and a delivery hides it again, so a ride copies none.
  std::vector<Ref<Object>> spare_male, spare_female;
  Ref<par> pa; ///< seated figures ride under its object

  void on_first_frame() override;
  void on_frame() override;

  void deal_ok_male();
  void deal_ok_female();
  void deal_com_male();
  void deal_com_female();
  void deal_not();

  /// 1 when the rider of the highest occupied seat is a woman, else 0.
  [[nodiscard]] std::int32_t left_sawari() const;

  static constexpr auto operations() {
    using Op = Operation<pick_drop>;
    return std::array{
        Op{"deal_ok_male", &pick_drop::deal_ok_male}, Op{"deal_ok_female", &pick_drop::deal_ok_female},
        Op{"deal_com_male", &pick_drop::deal_com_male}, Op{"deal_com_female", &pick_drop::deal_com_female},
        Op{"deal_not", &pick_drop::deal_not}};
  }

  static constexpr auto fields() {
    using d = pick_drop;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("no_seat", &d::no_seat, config),
                      field("male", &d::male, config),
                      field("female", &d::female, config),
                      field("seats", &d::seats),
                      field("seat_num", &d::seat_num),
                      field("sawari", &d::sawari),
                      field("spare_male", &d::spare_male),
                      field("spare_female", &d::spare_female),
                      field("pa", &d::pa)};
  }

private:
  enum class Kind : std::uint8_t { male, female };
  void board(Kind kind);
  void set_down(Kind kind);
  /// The end of a walk: the figure goes home hidden and the stop rests.
  /// Returns the stop, or nullptr when the vehicle left it meanwhile.
  Object* end_at_stop(Kind kind, std::string_view rest_status);
  void boarded(Kind kind);
  void delivered(Kind kind);
  void adjust(Kind kind);
  void destroy_sawari();
  [[nodiscard]] Object* player() const;
};

} // namespace tav::game
