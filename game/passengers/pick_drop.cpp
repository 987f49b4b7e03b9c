/*
 * Answers the flag a completed detector wait raises, and does so in two halves. on_frame holds the
 * vehicle, chooses by the stop's marker status and starts a walk; a delayed deal operation then
 * releases the vehicle and settles the result. The second half looks the stop up again through the
 * shared Detector_record, because the vehicle may have left meanwhile. Seating lives in sawari,
 * which runs index for index with seat_num. on_first_frame has to run before the rest, since it
 * finds the vehicle and sizes these lists.
 */
#include "game/passengers/pick_drop.hpp"

#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/passengers/detector.hpp"
#include "game/passengers/stop_parts.hpp"
#include "game/state/game_stats.hpp"
#include "platform/minimap.hpp"
#include "platform/process.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <utility>

namespace tav::game {

namespace {
// Delay before a deal operation runs, the same for both walks and for the full-vehicle notice.
constexpr double walk_seconds = 3.0;

// The stop the vehicle waits at: the parent of the detector it entered last.
Object* current_stop(Process& process) {
  const Object* detector = process.globals().get<Detector_record>().my_detector.get();
  return detector == nullptr ? nullptr : detector->parent();
}

// "(none)" matches neither status on_frame acts on, so board and set_down start only with a stop
// that exists. The view borrows the marker's string and must not be kept past a change of status.
std::string_view status_of(const Object* stop) {
  const auto* marker = stop == nullptr ? nullptr : stop->get<MapMarker>();
  return marker == nullptr ? std::string_view{"(none)"} : std::string_view{marker->status};
}

struct Figure {
  std::string_view name; ///< the stop's figure of this kind
  std::string_view home; ///< its home point
};

// The two home names are spelled differently and go to find_child as they are, so they must match
// the stop's children letter for letter.
Figure figure_of(bool woman) { return woman ? Figure{"WomanA", "int_pos"} : Figure{"people", "inti_pos"}; }

game_manager* level_manager(Process& process) {
  return process.globals().get<game_manager_record>().Static.get();
}
} // namespace

Object* pick_drop::player() const { return process().globals().get<pick_drop_record>().player.get(); }

void pick_drop::on_first_frame() {
  Process& p = process();
  set_shown(no_seat, false);
  const std::vector<Object*> tagged = world().find_with_tag("Player");
  auto& shared = p.globals().get<pick_drop_record>();
  shared.player = tagged.empty() ? Ref<Object>{} : tagged.front()->ref();
  // Needs the shared player set just above, because player() reads it from the record.
  release_vehicle(p, player());
  seats.clear();
  seat_num.clear();
  for (seat_no* seat : world().find_all<seat_no>()) {
    seats.push_back(ref_of(*seat));
    seat_num.push_back(seat->object().ref());
  }
  // One slot per seat, so a slot's index also finds its seat in seat_num.
  sawari.assign(seats.size(), Ref<Object>{});
  par* parent = world().find_first<par>();
  pa = parent == nullptr ? Ref<par>{} : ref_of(*parent);
  // Each kind gets as many copies as there are seats: with 4 seats, 4 men and 4 women, enough for
  // a full load of one kind. A missing template gives none.
  for (auto [source, spares] : {std::pair{male.get(), &spare_male}, {female.get(), &spare_female}}) {
    spares->clear();
    for (std::size_t i = 0; source != nullptr && i < seats.size(); ++i) {
      Object& copy = world().instantiate(*source, parent == nullptr ? nullptr : &parent->object());
      // Being inactive is what marks a copy as free when adjust looks for one.
      copy.set_active(false);
      spares->push_back(copy.ref());
    }
  }
}

void pick_drop::on_frame() {
  Process& p = process();
  auto& wait = p.globals().get<Detector_record>();
  if (!wait.is_checked) {
    return;
  }
  // Cleared before the choice below, so one completed wait is answered once.
  wait.is_checked = false;
  // One boarding at a time: a wait completed while a walk still holds the
  // taxi (it reached this stop without being driven there) starts none, and
  // the taxi is served when it comes back. A second walk on top of the first
  // would seat more passengers than seats and hold the taxi for good.
  if (walk_under_way(p, player())) {
    p.log().line("pick_drop: a walk is under way; this stop waits for the next visit");
    return;
  }
  // Released by end_at_stop after a walk, or by deal_not after the notice.
  hold_vehicle(p, player(), HoldSource::walk, true);
  const auto& stats = p.globals().get<game_stats_record>();
  const std::string_view status = status_of(current_stop(p));
  if (status == "picker" && stats.seats_equiped < stats.total_seats) {
    board(p.random().int_between(0, 1) == 1 ? Kind::female : Kind::male);
  } else if (status == "picker" && stats.seats_equiped == stats.total_seats) {
    set_shown(no_seat, true);
    invoke(operation_name<&pick_drop::deal_not>, walk_seconds);
  }
  if (status == "dropper") {
    // left_sawari searches down from the highest seat, as destroy_sawari does later, so the figure
    // that walks out matches the rider who is removed.
    set_down(left_sawari() == 1 ? Kind::female : Kind::male);
  }
}

void pick_drop::board(Kind kind) {
  Object* stop = current_stop(process());
  const Figure f = figure_of(kind == Kind::female);
  Object* vehicle = player();
  const Object* side = vehicle == nullptr ? nullptr : vehicle->find_child("agent_tar");
  if (Object* walker = stop->find_child(f.name)) {
    start_walk(*walker, side);
  }
  // Scheduled even when the stop has no such figure, since the deal operation is what releases the
  // vehicle.
  invoke(kind == Kind::female ? operation_name<&pick_drop::deal_ok_female>
                              : operation_name<&pick_drop::deal_ok_male>,
         walk_seconds);
}

void pick_drop::set_down(Kind kind) {
  Object* stop = current_stop(process());
  const Figure f = figure_of(kind == Kind::female);
  Object* vehicle = player();
  const Object* side = vehicle == nullptr ? nullptr : vehicle->find_child("agent_tar");
  if (Object* walker = stop->find_child(f.name)) {
    // The figure was hidden at its home point, so it is shown and moved to the vehicle's side
    // before it walks back.
    walker->set_active(true);
    if (side != nullptr) {
      place_at(*walker, *side);
    }
    start_walk(*walker, stop->find_child(f.home));
  }
  invoke(kind == Kind::female ? operation_name<&pick_drop::deal_com_female>
                              : operation_name<&pick_drop::deal_com_male>,
         walk_seconds);
}

Object* pick_drop::end_at_stop(Kind kind, std::string_view rest_status) {
  Process& p = process();
  // Released before the checks below, so the early return frees the vehicle too.
  hold_vehicle(p, player(), HoldSource::walk, false);
  auto& wait = p.globals().get<Detector_record>();
  Object* detector = wait.my_detector.get();
  // A popup released the vehicle during the walk and it drove out of the volume.
  if (detector == nullptr || detector->parent() == nullptr) {
    return nullptr;
  }
  Object* stop = detector->parent();
  const Figure f = figure_of(kind == Kind::female);
  if (Object* walker = stop->find_child(f.name)) {
    end_walk(*walker, stop->find_child(f.home));
  }
  if (auto* marker = stop->get<MapMarker>()) {
    marker->status = std::string(rest_status);
    marker->hide();
  }
  // An inactive detector keeps a served stop from starting another wait.
  detector->set_active(false);
  return stop;
}

// The passenger is seated before the manager is called. If the vehicle left during the walk,
// neither happens and the stop keeps its status.
void pick_drop::boarded(Kind kind) {
  if (end_at_stop(kind, "dummer") != nullptr) {
    adjust(kind);
    if (game_manager* manager = level_manager(process())) {
      manager->get_tar();
    }
  }
}

void pick_drop::delivered(Kind kind) {
  if (end_at_stop(kind, "") != nullptr) {
    destroy_sawari();
    if (game_manager* manager = level_manager(process())) {
      manager->get_rew();
    }
  }
}

// The scheduled operations take no argument, so each kind has its own.
void pick_drop::deal_ok_male() { boarded(Kind::male); }
void pick_drop::deal_ok_female() { boarded(Kind::female); }
void pick_drop::deal_com_male() { delivered(Kind::male); }
void pick_drop::deal_com_female() { delivered(Kind::female); }

void pick_drop::deal_not() {
  hold_vehicle(process(), player(), HoldSource::walk, false);
  set_shown(no_seat, false);
}

// Whole names are compared, so the templates must yield copies with exactly these names. With no
// rider found the answer is 0, a man.
std::int32_t pick_drop::left_sawari() const {
  for (auto slot = sawari.rbegin(); slot != sawari.rend(); ++slot) {
    if (const Object* rider = slot->get()) {
      if (rider->name() == "female(Clone)") {
        return 1;
      }
      if (rider->name() == "male(Clone)") {
        return 0;
      }
    }
  }
  return 0;
}

void pick_drop::adjust(Kind kind) {
  const Object* source = (kind == Kind::female ? female : male).get();
  // Finds the lowest empty slot: with seats 0 and 1 taken, slot is 2. When all are taken, slot
  // equals the list's size and no seat is found.
  std::size_t slot = 0;
  while (slot < sawari.size() && sawari[slot].get() != nullptr) {
    ++slot;
  }
  const Object* seat = slot < seat_num.size() ? seat_num[slot].get() : nullptr;
  if (source == nullptr || seat == nullptr) {
    return; // more passengers counted than seats to show them in
  }
  Object* parent = pa.get() == nullptr ? nullptr : &pa.get()->object();
  const auto& spares = kind == Kind::female ? spare_female : spare_male;
  const auto hidden = std::find_if(spares.begin(), spares.end(), [](const Ref<Object>& copy) {
    return copy.get() != nullptr && !copy.get()->active_self();
  });
  // With no hidden copy left, a new one is made; it never joins the spares, so destroy_sawari
  // destroys it instead of hiding it.
  Object& rider = hidden != spares.end() ? *hidden->get() : world().instantiate(*source, parent);
  rider.set_active(true);
  place_at(rider, *seat);
  rider.transform().scale = seat->transform().scale;
  sawari[slot] = rider.ref();
}

// Frees one seat per call, the highest occupied: with seats 0 to 2 taken, seat 2 empties and the
// next boarding fills it again.
void pick_drop::destroy_sawari() {
  for (auto slot = sawari.rbegin(); slot != sawari.rend(); ++slot) {
    if (Object* rider = slot->get(); rider != nullptr && !rider->is_pending_destroy()) {
      const auto is_rider = [rider](const Ref<Object>& copy) { return copy.get() == rider; };
      if (std::any_of(spare_male.begin(), spare_male.end(), is_rider) ||
          std::any_of(spare_female.begin(), spare_female.end(), is_rider)) {
        rider->set_active(false); // back among the spares
      } else {
        world().destroy(*rider);
      }
      *slot = {};
      return;
    }
  }
}

} // namespace tav::game
