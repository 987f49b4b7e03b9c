// The state hash pinned to a constant on a small scene of the test's own: a
// change that alters what a replay produces (the random source's mapping,
// the frame order, the clock, what the hash sees) changes this value. Update
// the constant only for a change that is meant to alter replays.

#include "platform/process.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tav::testing {
namespace {

// Wanders by random steps and shows a random number; every few seconds
// turns its light by a delayed call.
class wanderer final : public ComponentOf<wanderer> {
public:
  Ref<Text> label;
  Ref<Light> lamp;
  std::int32_t turns = 0;

  void on_first_frame() override { invoke_repeating("turn", 0.5, 0.75); }
  void on_frame() override {
    Process& p = process();
    object().transform().position.x += p.random().float_between(-1.0F, 1.0F);
    if (Text* text = label.get()) {
      text->text = std::to_string(p.random().int_between(1, 6));
    }
  }
  void turn() {
    ++turns;
    if (Light* light = lamp.get()) {
      light->color.a = static_cast<float>(turns % 4) / 4.0F;
    }
  }

  static constexpr auto fields() {
    return std::tuple{field("label", &wanderer::label), field("lamp", &wanderer::lamp),
                      field("turns", &wanderer::turns)};
  }
  static auto operations() { return std::array{Operation<wanderer>{"turn", &wanderer::turn}}; }
};

std::uint64_t hash_of_run(std::uint64_t seed) {
  Process p(std::make_unique<MemoryStore>(), ProcessOptions{seed, 1.0 / 60.0});
  p.scenes().add(0, "golden", [](Process& process) {
    World& world = process.world();
    auto& lamp = world.create("lamp").add<Light>();
    auto& label = world.create("label").add<Text>();
    auto& walker = world.create("walker").add<wanderer>();
    walker.label = label.object().ref_to(label);
    walker.lamp = lamp.object().ref_to(lamp);
  });
  EXPECT_TRUE(p.scenes().load(0));
  for (int i = 0; i < 180; ++i) {
    p.frame();
  }
  p.store().set_int("after", 3);
  p.frame();
  return p.state_hash();
}

TEST(GoldenHash, ASmallSceneReplaysToThePinnedHash) {
  EXPECT_EQ(hash_of_run(7), 0x165dff0500676f5cULL);
  // Another seed draws otherwise, and the scene shows it.
  EXPECT_NE(hash_of_run(8), hash_of_run(7));
}

} // namespace
} // namespace tav::testing
