/*
 * Runs the pickup and delivery cycle of the countdown stops, using each stand's text as its state.
 * Creation resets the shared counters and marks the stands "picker"; from then on each frame polls
 * two flags in sense_record. A boarding turns one waiting stand into the "dropper" and a drop pays
 * a fare, and both first put stands of one given status back to waiting.
 */
#include "game/level/setup.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/level/stop_markers.hpp"
#include "game/passengers/sense_record.hpp"
#include "platform/process.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tav::game {

namespace {
constexpr std::int32_t capacity = 3;
constexpr std::int32_t fare_per_drop = 4;
constexpr std::int32_t fare_per_mood = 100;

Text* status_of(const Ref<Object>& stand) {
  Object* o = stand.get();
  return o == nullptr ? nullptr : o->get<Text>();
}

// Every stand whose status is `status` waits for a passenger again.
void reopen(const std::vector<Ref<Object>>& stands, std::string_view status, const SpriteRef& indicator,
            std::optional<Color> color) {
  for (const Ref<Object>& stand : stands) {
    Text* text = status_of(stand);
    // A null text covers both a dead reference and a stand without Text, so past this check the
    // stand can be dereferenced.
    if (text == nullptr || text->text != status) {
      continue;
    }
    text->text = "picker";
    set_child_shown(*stand.get(), "detector", true);
    set_child_shown(*stand.get(), "people", true);
    if (auto* marker = stand->get<MapMarker>()) {
      repaint_icon(*marker, indicator, color);
    }
  }
}
} // namespace

void setup::on_create() {
  auto& counters = process().globals().get<setup_record>();
  counters.count = 0;
  counters.drops = 0;
  stands.clear();
  for (Object* stand : world().find_with_tag("stand")) {
    stands.push_back(ref_of(*stand));
    // A stand without Text stays listed but matches no status, so it is neither reopened nor
    // drawn.
    if (Text* text = stand->get<Text>()) {
      text->text = "picker";
    }
  }
  counters.happines_rate = 1;
  counters.earn = 0;
  show_counts();
}

void setup::show_counts() {
  const auto& counters = process().globals().get<setup_record>();
  set_text(seats, "Seats : " + plain_number(counters.count) + "/" + plain_number(capacity));
  set_text(pick_ups, "Drops : " + plain_number(counters.drops));
}

void setup::on_frame() {
  auto& flags = process().globals().get<sense_record>();
  // A boarding and a drop reported in one frame: the boarding first.
  if (flags.is_alloc) {
    get_tar();
    flags.is_alloc = false;
  }
  // Stands reopened by this drop come too late for the draw of a boarding in the same frame.
  if (flags.is_dealloc) {
    get_rew();
    flags.is_dealloc = false;
  }
}

void setup::get_tar() {
  Process& p = process();
  // Done before the draw, so a stand reopened here can already become the destination.
  reopen(stands, "", indicator, pickup_red);
  ++p.globals().get<setup_record>().count;
  show_counts();
  if (AudioSource* sound = pick_up.get()) {
    sound->play();
  }
  const Ref<Object>* destination = draw_one(p.random(), stands, [](const Ref<Object>& stand) {
    const Text* text = status_of(stand);
    return text != nullptr && text->text == "picker";
  });
  if (destination == nullptr) {
    p.log().line("setup: no stand waits for a passenger, so this one has no destination");
    return;
  }
  Object& stand = *destination->get();
  stand.get<Text>()->text = "dropper";
  set_child_shown(stand, "people", false);
  if (auto* marker = stand.get<MapMarker>()) {
    repaint_icon(*marker, home, destination_green);
  }
}

void setup::get_rew() {
  auto& counters = process().globals().get<setup_record>();
  // No colour is passed, so a reopened marker keeps the one it had.
  reopen(stands, "dummer", indicator, std::nullopt);
  --counters.count;
  ++counters.drops;
  show_counts();
  // Uses the drop count just raised, so fares climb by 4: with a mood rate of 1 the first pays 4 *
  // 1 + 100 = 104, the second 4 * 2 + 100 = 108, and earn then stands at 212.
  counters.earn += fare_per_drop * counters.drops + fare_per_mood * counters.happines_rate;
  set_text(cash, "Cash: " + plain_number(counters.earn));
  if (AudioSource* sound = till.get()) {
    sound->play();
  }
}

} // namespace tav::game
