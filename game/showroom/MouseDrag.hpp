#pragma once
// Tells the showroom's orbit camera whether the player is dragging the view.
// A release that moved less than 5 pixels along either axis ends the drag at
// once; a longer swipe ends it a moment later, and a second finger at once.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/math.hpp"

#include <array>
#include <string_view>
#include <tuple>

namespace tav::game {

class MouseDrag final : public ComponentOf<MouseDrag> {
public:
  static constexpr float least_move = 5.0F;     ///< pixels along each axis for a swipe
  static constexpr double count_every = 0.02;   ///< seconds between StartCounting calls
  static constexpr double release_after = 0.01; ///< seconds counted before a swipe's drag ends

  float counter = 0.0F;         ///< seconds since a swipe's release
  Vec3 mouseDownPosition{0.0F}; ///< canvas pixels; z unused
  Vec3 mouseUpPosition{0.0F};   ///< canvas pixels; z unused
  float xMouseMoved = 0.0F;     ///< pixels between down and up, across
  float yMouseMoved = 0.0F;     ///< pixels between down and up, along

  static constexpr auto fields() {
    using m = MouseDrag;
    return std::tuple{field("counter", &m::counter), field("mouseDownPosition", &m::mouseDownPosition),
                      field("mouseUpPosition", &m::mouseUpPosition), field("xMouseMoved", &m::xMouseMoved),
                      field("yMouseMoved", &m::yMouseMoved)};
  }

  void on_first_frame() override;
  void on_frame() override;

  void StartCounting();

  static constexpr auto operations() {
    return std::array{Operation<MouseDrag>{"StartCounting", &MouseDrag::StartCounting}};
  }
};

struct MouseDrag_record {
  static constexpr std::string_view record_name = "MouseDrag";

  bool isDrag = false; ///< the player is dragging the view

  static constexpr auto fields() { return std::tuple{field("isDrag", &MouseDrag_record::isDrag)}; }
};

} // namespace tav::game
