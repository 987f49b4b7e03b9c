// The overlay's level choices: the free-ride setup (position 5), the
// challenge levels (6) and the career levels (7) with their locks and bars.

#include "content/menu/menu_parts.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/locking.hpp"
#include "game/menu/toggle_group.hpp"
#include "game/menu/ui_manager.hpp"

#include <string>

namespace tav::content {

namespace {
using game::bind_operation;
using game::ref_of;
using game::ui_manager;

// One more than the driver ranks would never open.
constexpr int challenge_levels = 14;
// Shared by the three sub-panels, so Close stays in the same place; their own widgets have to keep
// clear of it.
constexpr UiRect close_rect{860.0F, 548.0F, 150.0F, 56.0F};

// Adds one toggle to `group` and returns its ref for the menu's own field. `i` is both the column
// and the number passed to choose, so calls for a group have to run 0, 1, 2 and on to make it
// match the slot in group.toggles. Column 3 starts at x 810 and ends at 960.
Ref<Toggle> make_choice(World& world, Object& parent, game::toggle_group& group, const char* name, int i,
                        float y, bool on, const char* words, Icon icon) {
  Toggle& toggle = world.create(name, &parent).add<Toggle>();
  toggle.rect = {300.0F + 170.0F * static_cast<float>(i), y, 150.0F, 60.0F};
  set_look(toggle.object(), look(LookKind::toggle, words, icon));
  // Set before on_change is bound, so the starting state cannot reach the group's choose while the
  // group is still being filled.
  toggle.set_on(on);
  toggle.on_change = bind_operation<&game::toggle_group::choose>(group, std::int32_t{i});
  Ref<Toggle> ref = ref_of(toggle);
  group.toggles.push_back(ref);
  return ref;
}

// Time and weather get a toggle_group each, so a choice in one leaves the other alone. The start
// state is day, clear and half traffic, with one toggle on in each group.
void build_free_ride(World& world, Object& overlay, ui_manager& menu) {
  Object& sub = make_sub_panel(world, overlay, "free_ride", "Free ride", Icon::car);
  make_label(world, &sub, "time_words", {300.0F, 168.0F, 400.0F, 30.0F}, "Time of day", 22.0F);
  Object& times = world.create("time_of_day", &sub);
  auto& time_group = times.add<game::toggle_group>();
  menu.is_day = make_choice(world, times, time_group, "is_day", 0, 200.0F, true, "Day", Icon::sun);
  menu.is_evening = make_choice(world, times, time_group, "is_evening", 1, 200.0F, false, "Evening", Icon::none);
  menu.is_night = make_choice(world, times, time_group, "is_night", 2, 200.0F, false, "Night", Icon::moon);
  make_label(world, &sub, "weather_words", {300.0F, 286.0F, 400.0F, 30.0F}, "Weather", 22.0F);
  Object& weathers = world.create("weather", &sub);
  auto& weather_group = weathers.add<game::toggle_group>();
  menu.is_normal = make_choice(world, weathers, weather_group, "is_normal", 0, 320.0F, true, "Clear", Icon::sun);
  menu.is_rain = make_choice(world, weathers, weather_group, "is_rain", 1, 320.0F, false, "Rain", Icon::rain);
  menu.is_snow = make_choice(world, weathers, weather_group, "is_snow", 2, 320.0F, false, "Snow", Icon::snow);
  menu.is_fog = make_choice(world, weathers, weather_group, "is_fog", 3, 320.0F, false, "Fog", Icon::fog);

  make_label(world, &sub, "traffic_words", {300.0F, 396.0F, 400.0F, 30.0F}, "Traffic", 22.0F);
  Slider& traffic = world.create("traffic_intensity", &sub).add<Slider>();
  traffic.rect = {300.0F, 430.0F, 680.0F, 40.0F};
  // As with the toggles, the value is set before the binding, so building the panel does not call
  // set_traffic.
  traffic.set_value(0.5F);
  traffic.on_change = bind_operation<&ui_manager::set_traffic>(menu);
  menu.traffic_intensity = ref_of(traffic);

  make_button(world, &sub, "start", {490.0F, 520.0F, 300.0F, 70.0F},
              bind_operation<&ui_manager::play_free>(menu), "Drive", Icon::play, ColourRole::good);
  make_button(world, &sub, "close", close_rect, bind_operation<&ui_manager::free_m_close>(menu), "Close",
              Icon::close);
}

// The button at position i starts level i + 1; its first child is the lock.
Button& level_button(World& world, Object& sub, const std::string& name, int i, int per_row,
                     Binding binding) {
  // Remainder gives the column and whole division the row: with five to a row, i = 7 is column 2
  // of row 1, at x 580 and y 350.
  const float x = 280.0F + 150.0F * static_cast<float>(i % per_row);
  const float y = 200.0F + 150.0F * static_cast<float>(i / per_row);
  Button& button =
      make_button(world, &sub, name, {x, y, 120.0F, 120.0F}, std::move(binding), std::to_string(i + 1));
  // In the corner, clear of the level's number.
  make_panel(world, &button.object(), "lock", {x + 4.0F, y + 4.0F, 32.0F, 32.0F}, "lock");
  return button;
}

// Uses level_button's columns but packs the rows closer, then moves the parts that were placed
// from the old rectangle.
void build_challenge(World& world, Object& overlay, ui_manager& menu, game::locking& locks) {
  Object& sub = make_sub_panel(world, overlay, "challenge", "Challenge: choose a level", Icon::clock);
  for (int i = 0; i < challenge_levels; ++i) {
    Button& button = level_button(world, sub, "ch_level_" + std::to_string(i + 1), i, 5,
                                  bind_operation<&ui_manager::ch_play>(menu, std::int32_t{i + 1}));
    // Five to a row in a 800 wide panel; the third row is shorter. Its
    // number and its lock move with it.
    button.rect.w = 110.0F;
    button.rect.h = 110.0F;
    // The last button, i = 13, is in row 2: y is 420 and it ends at 530, above the Close button's
    // top at 548.
    button.rect.y = 180.0F + 120.0F * static_cast<float>(i / 5);
    button.object().get<Text>()->rect = button.rect;
    // Rectangles are in the same coordinates as the button's, not relative to it, so the lock
    // would stay behind if not moved. The lookup relies on the name level_button gives; neither
    // result is checked for null.
    button.object().find_child("lock")->get<Image>()->rect = {button.rect.x + 4.0F, button.rect.y + 4.0F, 32.0F,
                                                              32.0F};
    // Pushed in level order: slot i is level i + 1, the number ch_play gets.
    locks.ch_level.push_back(ref_of(button));
  }
  make_button(world, &sub, "close", close_rect, bind_operation<&ui_manager::cha_close>(menu), "Close",
              Icon::close);
}

void build_career(World& world, Object& overlay, ui_manager& menu, game::locking& locks) {
  Object& sub = make_sub_panel(world, overlay, "career", "Career: choose a level", Icon::trophy);
  // The count comes from the star targets, so adding a target adds a level button and its bar.
  for (int i = 0; i < static_cast<int>(game::career_star_targets.size()); ++i) {
    Button& button = level_button(world, sub, "caeer_level_" + std::to_string(i + 1), i, 5,
                                  bind_operation<&ui_manager::ca_play>(menu, std::int32_t{i + 1}));
    locks.caeer_level.push_back(ref_of(button));
    // The bar grows from its left end as its x scale goes from 0 to 1.
    const UiRect at = button.rect;
    // Made after level_button returns, so the lock stays the first child. On a button at y 200 and
    // 120 high the bar runs from 306 to 316, 4 above the lower edge.
    Object& bar =
        make_panel(world, &button.object(), "pro", {at.x, at.y + at.h - 14.0F, at.w, 10.0F}, "progress_bar")
            .object();
    // Holds the object, not the image, because the scale belongs to the object. Slot i goes with
    // slot i of caeer_level, so both need one push per level.
    locks.pro.push_back(ref_of(bar));
  }
  make_button(world, &sub, "close", close_rect, bind_operation<&ui_manager::carrer_close>(menu), "Close",
              Icon::close);
}
} // namespace

// The call order is the order the sub-panels are made under the overlay, which has to match
// positions 5, 6 and 7. Free ride has no locks, so it does not take `locks`.
void build_level_choices(World& world, Object& overlay, ui_manager& menu, game::locking& locks) {
  build_free_ride(world, overlay, menu);
  build_challenge(world, overlay, menu, locks);
  build_career(world, overlay, menu, locks);
}

} // namespace tav::content
