// The real level gives every ride component what it points at, with either
// kind of stop.

#include "level_fixture.hpp"

#include "game/level/setup.hpp"
#include "game/vehicle/dashboard_inputs.hpp"

namespace tav::game::testing {
namespace {

class RideWiring : public LevelFixture {
protected:
  void expect_fully_supplied() {
    // A missing reference ("supplies no") or a missing child ("has no"), named in the line.
    for (const std::string_view line : process.log().lines()) {
      for (const char* who :
           {"DashboardInputs", "warning_manager", "panel_manager", "panel_handler", "setup"}) {
        EXPECT_EQ(line.find(std::string(who) + ": the scene "), std::string::npos) << line;
      }
    }
    EXPECT_FALSE(logged("scene level: ")) << "a button bound to nothing, or a build that failed";
  }
};

TEST_F(RideWiring, TimedStopsLevel) {
  start_level();
  expect_fully_supplied();
  EXPECT_EQ(process.world().find_first<setup>(true), nullptr) << "timed stops need no stop manager";
  // The taxi bound itself to the dashboard.
  const auto* dash = record<DashboardInputs_record>().Static.get();
  ASSERT_NE(dash, nullptr);
  EXPECT_NE(dash->currentCarController.get(), nullptr);
}

// Builds its own process because the kind of stop is an option handed to install, before the level
// is loaded.
TEST(RideWiringCountdown, CountdownStopsLevel) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process, {.stops = content::StopKind::countdown});
  first_time_only(process.store());
  ASSERT_TRUE(process.scenes().load(content::level_scene));
  process.frame();
  const auto& lines = process.log().lines();
  // Checks line by line, so that a failure prints the offending text.
  for (std::string_view line : lines) {
    EXPECT_EQ(line.find("setup: the scene supplies no"), std::string::npos) << line;
    EXPECT_EQ(line.find("scene level: "), std::string::npos) << line;
  }
  const auto* manager = process.world().find_first<setup>(true);
  ASSERT_NE(manager, nullptr);
  // Both pointers are asserted first, since the lines below read through them and a null would
  // crash the run instead of failing the test.
  ASSERT_NE(manager->seats.get(), nullptr);
  EXPECT_EQ(manager->seats->text, "Seats : 0/3");
  EXPECT_FALSE(manager->stands.empty());
}

} // namespace
} // namespace tav::game::testing
