/*
 * Counts down while a vehicle's sensor is inside a stop's volume, then runs a timed passenger walk
 * and reports its result. Entering arms the count; on_frame spends it, then holds the vehicle,
 * starts the figure walking and schedules deal_ok, which releases the vehicle and raises a shared
 * flag. The time left and the vehicle live in sense_record, common to the stops, while time_start
 * belongs to one stop.
 */
#include "game/passengers/sense.hpp"

#include "game/common/number_text.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/setup.hpp"
#include "game/passengers/sense_record.hpp"
#include "game/passengers/stop_parts.hpp"
#include "platform/minimap.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <cmath>

namespace tav::game {

namespace {
constexpr std::string_view sensed_tag = "sensor";
// Delay from the start of the walk to deal_ok, which ends it even if the figure has not arrived.
constexpr double walk_seconds = 3.0;
constexpr std::int32_t most_aboard = 3;

Object* first_tagged(const World& world, std::string_view tag) {
  const std::vector<Object*> found = world.find_with_tag(tag);
  return found.empty() ? nullptr : found.front();
}
} // namespace

Object* sense::player() const {
  auto& shared = process().globals().get<sense_record>();
  // The stops are made before the vehicle spawner swaps the scene's vehicle
  // for the stored one, so the vehicle found at creation may be gone.
  if (shared.player.get() == nullptr) {
    if (Object* found = first_tagged(world(), "Player")) {
      shared.player = found->ref();
    }
  }
  return shared.player.get();
}

void sense::show_countdown(bool shown) const {
  if (const Object* widget = wait.get()) {
    for (std::string_view part : {"Text", "load"}) {
      if (Object* child = widget->find_child(part)) {
        child->set_active(shown);
      }
    }
  }
}

void sense::on_create() {
  time_start = false;
  auto& shared = process().globals().get<sense_record>();
  shared.time_left = sense_record::full_count;
  if (Object* widget = first_tagged(world(), "waiter")) {
    wait = widget->ref();
  }
  if (Object* vehicle = first_tagged(world(), "Player")) {
    shared.player = vehicle->ref();
  }
}

void sense::on_trigger_enter(Object& other) {
  if (other.tag() != sensed_tag) {
    return;
  }
  time_start = true;
  process().globals().get<sense_record>().time_left = sense_record::full_count;
  show_countdown(true);
}

void sense::on_trigger_leave(Object& other) {
  if (other.tag() != sensed_tag) {
    return;
  }
  // Leaving early cancels the count, but a deal_ok already scheduled is not withdrawn here.
  time_start = false;
  process().globals().get<sense_record>().time_left = sense_record::full_count;
  show_countdown(false);
}

void sense::on_frame() {
  if (!time_start) {
    return;
  }
  Process& p = process();
  auto& shared = p.globals().get<sense_record>();
  shared.time_left -= static_cast<float>(p.clock().delta_time());
  if (const Object* widget = wait.get()) {
    if (Object* label = widget->find_child("Text")) {
      if (auto* text = label->get<Text>()) {
        // Truncation shows whole seconds: from 4.0, a first frame of 0.02 s leaves 3.98 and shows
        // 3, then 2 and 1. The count ends below 1.0, about three seconds after entry.
        text->text = plain_number(static_cast<std::int32_t>(std::trunc(shared.time_left)));
      }
    }
  }
  if (shared.time_left >= 1.0F) {
    return;
  }
  // Reset and disarmed before the checks below, so whatever they decide, the sensor must enter
  // again to start another count.
  shared.time_left = sense_record::full_count;
  time_start = false;
  show_countdown(false);
  Object* vehicle = player();
  // One boarding at a time (see pick_drop): a walk under way keeps this stop for the next visit.
  if (walk_under_way(p, vehicle)) {
    p.log().line("sense: a walk is under way; this stop waits for the next visit");
    return;
  }
  hold_vehicle(p, vehicle, HoldSource::stop_walk, true);

  Object* stop = object().parent();
  const Text* status = stop == nullptr ? nullptr : stop->get<Text>();
  Object* man = stop == nullptr ? nullptr : stop->find_child("people");
  if (status == nullptr || man == nullptr) {
    return;
  }
  const Object* side = vehicle == nullptr ? nullptr : vehicle->find_child("agent_tar");
  if (status->text == "picker") {
    start_walk(*man, side);
    invoke(operation_name<&sense::deal_ok>, walk_seconds);
  } else if (status->text == "dropper") {
    // A dropped passenger is shown and put beside the vehicle first, so that the walk to
    // "inti_pos" starts from there.
    man->set_active(true);
    if (side != nullptr) {
      place_at(*man, *side);
    }
    start_walk(*man, stop->find_child("inti_pos"));
    invoke(operation_name<&sense::deal_ok>, walk_seconds);
  }
}

void sense::deal_ok() {
  Process& p = process();
  // Released ahead of the early returns, so a missing parent or text cannot keep the vehicle held.
  hold_vehicle(p, player(), HoldSource::stop_walk, false);
  Object* stop = object().parent();
  if (stop == nullptr) {
    return;
  }
  if (Object* man = stop->find_child("people")) {
    end_walk(*man, stop->find_child("inti_pos"));
  }
  auto* status = stop->get<Text>();
  if (status == nullptr) {
    return;
  }
  auto& shared = p.globals().get<sense_record>();
  // Room is tested when the walk ends: with count 2 the passenger boards, with 3 the stop keeps
  // its status and marker and no flag is raised. Both results are stored now because the text they
  // come from is overwritten below.
  const bool boarded = status->text == "picker" && p.globals().get<setup_record>().count < most_aboard;
  const bool delivered = status->text == "dropper";
  if (!boarded && !delivered) {
    return;
  }
  status->text = boarded ? "dummer" : "";
  if (auto* marker = stop->get<MapMarker>()) {
    marker->hide();
  }
  object().set_active(false);
  (boarded ? shared.is_alloc : shared.is_dealloc) = true;
}

} // namespace tav::game
