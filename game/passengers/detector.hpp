#pragma once
// The timed stop detector: the player's vehicle waits in a stop's volume
// while a bar fills, and a completed wait raises a flag the passenger agent
// answers. The wait is one value shared by every detector of the level, and
// each active detector takes its frame off it, so with n stops awake the
// wait lasts 10 / n seconds.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

/// The wait all detectors share.
struct Detector_record {
  static constexpr std::string_view record_name = "Detector";
  static constexpr float full_wait = 10.0F;

  bool time_start = false;     ///< a wait is running
  float time_left = full_wait; ///< seconds still to wait (shared by every detector)
  Ref<Object> my_detector;     ///< the detector object the vehicle entered last
  bool is_checked = false;     ///< a wait completed and the passenger agent has not answered it

  static constexpr auto fields() {
    using r = Detector_record;
    return std::tuple{field("time_start", &r::time_start), field("time_left", &r::time_left),
                      field("my_detector", &r::my_detector), field("is_checked", &r::is_checked)};
  }
};

class Detector final : public ComponentOf<Detector> {
public:
  Ref<Object> loader; ///< shown while the vehicle waits
  Ref<Object> bar;    ///< its horizontal scale is the share of the wait done

  void on_first_frame() override;
  void on_frame() override;
  void on_trigger_enter(Object& other) override;
  void on_trigger_leave(Object& other) override;

  static constexpr auto fields() {
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("loader", &Detector::loader, config), field("bar", &Detector::bar, config)};
  }

private:
  void show_progress(float done) const;
};

} // namespace tav::game
