#include "game/passengers/detector.hpp"

#include "game/common/refs.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
// The vehicle's part that stop volumes answer; its other bodies only log.
constexpr std::string_view sensed_part = "detect";
} // namespace

void Detector::show_progress(float done) const {
  if (Object* b = bar.get()) {
    b->transform().scale = {done, 1.0F, 1.0F};
  }
}

void Detector::on_first_frame() {
  auto& wait = process().globals().get<Detector_record>();
  wait.time_start = false;
  wait.time_left = Detector_record::full_wait;
  set_shown(loader, false);
  show_progress(0.0F);
  wait.my_detector = {};
  wait.is_checked = false;
}

void Detector::on_trigger_enter(Object& other) {
  Process& p = process();
  {
    // Every car that crosses the stop comes by here: a line composed in place allocates nothing.
    Log::Line l = p.log().compose();
    l << "Detector: " << other.name() << " entered ";
    object().write_path(l);
  }
  if (other.name() != sensed_part) {
    return;
  }
  p.log().line("Detect Enter");
  auto& wait = p.globals().get<Detector_record>();
  wait.time_start = true;
  // Every detector counts the wait down, so every one of them has work again.
  world().wake_all_of<Detector>();
  wait.time_left = Detector_record::full_wait;
  set_shown(loader, true);
  wait.my_detector = object().ref();
}

void Detector::on_trigger_leave(Object& other) {
  Process& p = process();
  {
    Log::Line l = p.log().compose();
    l << "Detector: " << other.name() << " left ";
    object().write_path(l);
  }
  if (other.name() != sensed_part) {
    return;
  }
  p.log().line("Detect Exit");
  auto& wait = p.globals().get<Detector_record>();
  wait.time_start = false;
  wait.time_left = Detector_record::full_wait;
  set_shown(loader, false);
  wait.my_detector = {};
  wait.is_checked = false;
}

void Detector::on_frame() {
  Process& p = process();
  auto& wait = p.globals().get<Detector_record>();
  if (wait.time_start) {
    wait.time_left -= static_cast<float>(p.clock().delta_time());
    show_progress(1.0F - wait.time_left / Detector_record::full_wait);
  }
  // Whichever detector first sees the wait run out completes it, on its own bar.
  if (wait.time_left <= 0.0F) {
    wait.is_checked = true;
    wait.time_start = false;
    wait.time_left = Detector_record::full_wait;
    set_shown(loader, false);
    show_progress(0.0F);
  }
  // With no wait running there is nothing to do until a vehicle enters a stop.
  if (!wait.time_start && wait.time_left > 0.0F) {
    rest();
  }
}

} // namespace tav::game
