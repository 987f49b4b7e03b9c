/*
 * Keeps the showroom's widgets in step with the stored vehicle selection and carries out
 * purchases. Browsing writes the new number to the store, reads it back into the shared index and
 * refreshes names, gauges, requirements and ownership through initialize; the model waits until
 * the turntable calls in and the platform is low enough. A purchase writes the unlock and the
 * reduced cash, then runs the same refresh.
 */
#include "game/showroom/auto_manager.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/level/driver_ranks.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/showroom/ShowroomPlatformRotate.hpp"
#include "game/state/settings_keys.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav::game {

namespace {
constexpr Color red{1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color green{0.0F, 1.0F, 0.0F, 1.0F};
constexpr std::size_t gauge_segments = 10;

// An index outside the list, negative included, is ignored, so a stored number without a matching
// object shows nothing.
void show_element(const std::vector<Ref<Object>>& objects, std::int32_t i, bool shown) {
  if (i >= 0 && static_cast<std::size_t>(i) < objects.size()) {
    set_shown(objects[static_cast<std::size_t>(i)], shown);
  }
}

void hide_all(const std::vector<Ref<Object>>& objects) {
  for (const Ref<Object>& object : objects) {
    set_shown(object, false);
  }
}

// Only switches segments on, so the gauge must have been cleared first; a count beyond the gauge's
// size stops at its last segment.
void light(const std::vector<Ref<Object>>& gauge, std::int32_t count) {
  for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < gauge.size(); ++i) {
    set_shown(gauge[static_cast<std::size_t>(i)], true);
  }
}

void set_interactable(const Ref<Button>& button, bool on) {
  if (Button* b = button.get()) {
    b->interactable = on;
  }
}

void colour(const Ref<Text>& label, Color c) {
  if (Text* t = label.get()) {
    t->color = c;
  }
}

void show_widget(const Ref<Image>& image, bool shown) {
  if (Image* i = image.get()) {
    i->object().set_active(shown);
  }
}

// The same names the menu's set_lic gives, from the one table.
std::string rank_name(std::int32_t rank) { return std::string(driver_rank_name(rank)); }
} // namespace

void auto_manager::on_create() {
  process().globals().get<auto_manager_record>().Static = ref_of(*this);
  set_shown(pur_img, false);
}

void auto_manager::on_first_frame() {
  show_figures();
  auto& shared = process().globals().get<auto_manager_record>();
  shared.auto_Index = read(process().store(), keys::player_auto);
  show_element(veh_auto, shared.auto_Index, true);
  initialize(shared.auto_Index);
}

void auto_manager::show_figures() {
  const Store& store = process().store();
  set_text(cash, money_text(read(store, keys::player_cash)));
  set_text(licence, rank_name(read(store, keys::player_license)));
  set_text(stars, plain_number(read(store, keys::player_stars)) + " / " + plain_number(career_final_stars));
}

// A number the catalogue lacks returns before any widget changes, so the previous vehicle's
// display stays. Otherwise the old name plates are hidden before the new one is shown, and
// ownership and requirements are judged afresh from the store.
void auto_manager::initialize(std::int32_t i) {
  const Vehicle* row = find_vehicle(i);
  if (row == nullptr) {
    return;
  }
  set_interactable(left, i != 1);
  set_interactable(right, i != static_cast<std::int32_t>(vehicle_catalogue.size()));
  all_false();
  show_element(auto_names, i, true);
  assign_values(i);
  if (Image* picture = engr.get(); picture != nullptr && static_cast<std::size_t>(i) < engr_img.size()) {
    picture->sprite = engr_img[static_cast<std::size_t>(i)];
  }
  get_status(stored_text(process().store(), row->status.name()));
  set_req(row->price, row->required_rank, row->shown_stars);
}

void auto_manager::all_false() { hide_all(auto_names); }

void auto_manager::assign_values(std::int32_t i) {
  for (const std::vector<Ref<Object>>* gauge : {&speed, &power, &mass, &capacity, &steer}) {
    // Lighting never switches a segment off: going from 7 bars to 4 without this pass would leave
    // 7 lit.
    for (std::size_t s = 0; s < gauge_segments && s < gauge->size(); ++s) {
      set_shown((*gauge)[s], false);
    }
  }
  if (const Vehicle* row = find_vehicle(i)) {
    check(*row);
  }
}

void auto_manager::check(const Vehicle& row) {
  set_text(sp_txt, std::string(row.texts.speed));
  set_text(pow_txt, std::string(row.texts.power));
  set_text(mas_txt, std::string(row.texts.mass));
  set_text(cap_txt, std::string(row.texts.seats));
  set_text(str_txt, std::string(row.texts.steering));
  one_two_three(row.bars.speed, row.bars.power, row.bars.steering, row.bars.mass, row.bars.capacity);
}

void auto_manager::one_two_three(std::int32_t speed_bars, std::int32_t power_bars, std::int32_t steer_bars,
                                 std::int32_t mass_bars, std::int32_t capacity_bars) {
  light(speed, speed_bars);
  light(power, power_bars);
  light(steer, steer_bars);
  light(mass, mass_bars);
  light(capacity, capacity_bars);
}

// Two tests decide: the star figure is only shown.
void auto_manager::set_req(std::int32_t price, std::int32_t rank, std::int32_t shown_stars) {
  const Store& store = process().store();
  set_text(p_req, money_text(price));
  set_text(l_req, rank_name(rank));
  set_text(s_req, plain_number(shown_stars));
  // Holding exactly the price is enough. Each test colours its own label, but the confirmation
  // needs both: with enough cash and too low a rank, the price is green, the rank red and the
  // button stays off.
  const bool cash_ok = read(store, keys::player_cash) >= price;
  const bool rank_ok = read(store, keys::player_license) >= rank;
  colour(p_req, cash_ok ? green : red);
  colour(l_req, rank_ok ? green : red);
  set_interactable(buy_m, cash_ok && rank_ok);
  set_text(msg, cash_ok && rank_ok ? "All Requirements Completed. You can purchase that if you want"
                                   : "Opps! Fulfill your all Requirements first");
}

// A text that is neither listed name, the empty one included, parses to nothing and compares
// unequal to unlock, so the vehicle counts as locked.
void auto_manager::get_status(std::string_view status_text) {
  const bool unlocked = parse_stored<Ownership>(status_text) == Ownership::unlock;
  show_widget(status, !unlocked);
  show_widget(engr, !unlocked);
  set_interactable(play, unlocked);
  set_interactable(buy, !unlocked);
  if (Button* b = buy.get()) {
    b->object().set_active(!unlocked);
  }
}

// The shared index must be updated here, since the next nxt or pre checks it for its limits and
// swap_model picks the model by it.
void auto_manager::select(std::int32_t vehicle) {
  // The notice was about the vehicle browsed away from.
  close_notice();
  Store& store = process().store();
  write(store, keys::player_auto, vehicle);
  auto& shared = process().globals().get<auto_manager_record>();
  shared.auto_Index = read(store, keys::player_auto);
  initialize(shared.auto_Index);
}

// The selection is stored at once, locked vehicles too; the model follows
// when the turntable is down.
void auto_manager::nxt() {
  const std::int32_t shown = process().globals().get<auto_manager_record>().auto_Index;
  // With five vehicles, 4 passes the test and moves to 5, while 5 stays put.
  if (shown <= static_cast<std::int32_t>(vehicle_catalogue.size()) - 1) {
    select(read(process().store(), keys::player_auto) + 1);
  }
}

void auto_manager::pre() {
  if (process().globals().get<auto_manager_record>().auto_Index >= 2) {
    select(read(process().store(), keys::player_auto) - 1);
  }
}

// Both directions do the same, because select has already moved the index by the time the
// turntable calls.
void auto_manager::showNextcar() { swap_model(); }
void auto_manager::showPreviouscar() { swap_model(); }

void auto_manager::swap_model() {
  const Object* platform = auto_Platform.get();
  if (platform == nullptr || !(platform->world_position().y < swap_height)) {
    return;
  }
  // Uses the current index, so several presses during one sink lead straight to the last vehicle
  // chosen. Hiding every model first means the outgoing number need not be known.
  hide_all(veh_auto);
  show_element(veh_auto, process().globals().get<auto_manager_record>().auto_Index, true);
  auto& turntable = process().globals().get<ShowroomPlatformRotate_record>();
  turntable.goDown = false;
  turntable.ComeUp = true;
}

// Charges only a vehicle still locked whose price and rank the player meets:
// the confirmation button is not the only way here (a stale press, a
// script), and a second press must not charge again.
void auto_manager::buy_auto() {
  Process& p = process();
  Store& store = p.store();
  const std::int32_t v = read(store, keys::player_auto);
  const Vehicle* row = find_vehicle(v);
  bool bought = false;
  // Vehicle 1 is never sold here, whatever its stored status.
  if (row != nullptr && row->number != 1) {
    const std::int32_t held = read(store, keys::player_cash);
    const bool locked = read(store, row->status) != Ownership::unlock;
    if (!locked) {
      p.log().line("auto_manager: vehicle " + plain_number(v) + " is owned already; nothing charged");
    } else if (held < row->price || read(store, keys::player_license) < row->required_rank) {
      p.log().line("auto_manager: vehicle " + plain_number(v) + " needs " + money_text(row->price) +
                   " and rank " + plain_number(row->required_rank) + "; nothing charged");
    } else {
      // One call, one frame: the unlock and the charge commit together.
      write(store, row->status, Ownership::unlock);
      // The cash test above guarantees that held is at least the price, so the balance cannot fall
      // below zero: 5000 held and a price of 3000 leave 2000.
      write(store, keys::player_cash, held - row->price);
      set_text(cash, money_text(held - row->price));
      if (ui_manager* menu = p.globals().get<ui_manager_record>().Static.get()) {
        menu->show_cash();
      }
      bought = true;
    }
  }
  // The notice tells of a purchase: a refused press shows none.
  if (bought) {
    set_shown(pur_img, true);
  }
  // Runs after a refusal too. After a purchase it rereads the store, so the buttons switch to the
  // owned state and the price is compared with the remaining cash.
  initialize(v);
}

void auto_manager::close_notice() { set_shown(pur_img, false); }

} // namespace tav::game
