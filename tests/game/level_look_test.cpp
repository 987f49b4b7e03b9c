/*
 * Checks how the stored time of day and weather change the look of a level: sky, sun, ambient
 * light, fog, weather effects and scenery materials. A free ride takes both from the store, so
 * they are written before the level starts and the finished scene is then read back. A career
 * draws them itself, so that test can check only how many effects are on.
 */
#include "level_fixture.hpp"

#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"

#include <set>

namespace tav::game::testing {
namespace {

class LevelLook : public LevelFixture {
protected:
  // In these tests mode 1 is day, 2 evening and 3 night; weather 1 is normal, 2 rain, 3 snow and 4
  // fog.
  void start_free_ride(std::int32_t mode, std::int32_t weather) {
    write(store(), keys::main_mode, GameMode::free);
    write(store(), keys::mode, mode);
    write(store(), keys::weather, weather);
    start_level();
  }
  game_manager& manager() { return *record<game_manager_record>().Static.get(); }
  std::string sky() { return process.render().skybox ? process.render().skybox->name : "<none>"; }
  Color sun() { return object("sun").get<Light>()->color; }
  // Names are returned in slot order, so comparing the whole list also shows that a material sits
  // in the right slot and that the others were left alone.
  std::vector<std::string> materials(std::string_view path) {
    std::vector<std::string> names;
    for (const MaterialRef& m : object(path).get<MeshRenderer>()->materials) {
      names.push_back(m->name);
    }
    return names;
  }
  // Lists every kind that is switched on, so a comparison with one name also proves that the rest
  // are off.
  std::vector<std::string> active_weather() {
    std::vector<std::string> on;
    for (const Object* kind : object("weather").children()) {
      if (kind->active_self()) {
        on.push_back(kind->name());
      }
    }
    return on;
  }
};

TEST_F(LevelLook, EveningSnowGivesTheWinterScenery) {
  start_free_ride(2, 3);
  // Evening has two skies and either may be used, so the test accepts both instead of fixing one.
  const std::set<std::string> evening{manager().sky_box[3]->name, manager().sky_box[4]->name};
  EXPECT_TRUE(evening.contains(sky())) << sky();
  EXPECT_EQ(sun(), (Color{0.5F, 0.5F, 0.5F, 1.0F}));
  EXPECT_EQ(process.render().ambient_sky_color, manager().e);
  EXPECT_EQ(active_weather(), std::vector<std::string>{"snow"});
  EXPECT_FALSE(process.render().fog);

  EXPECT_EQ(materials("scenery/rock_1"), std::vector<std::string>{"winter_rock"});
  EXPECT_EQ(materials("scenery/rock_2"), std::vector<std::string>{"winter_rock"});
  EXPECT_EQ(materials("scenery/ground"), std::vector<std::string>{"winter_ground"});
  // Only the two driving-surface slots of a road change.
  const std::vector<std::string> winter_road{"kerb", "sidewalk", "road_line", "winter_road_asphalt",
                                             "winter_road_shoulder"};
  EXPECT_EQ(materials("scenery/main_road"), winter_road);
  EXPECT_EQ(materials("scenery/cross_road"), winter_road);
  EXPECT_EQ(materials("scenery/tree_1"), (std::vector<std::string>{"winter_bark", "winter_leaves"}));
  EXPECT_EQ(materials("scenery/tree_2"),
            (std::vector<std::string>{"winter_bark", "winter_leaves", "winter_blossom"}));
}

// Fog is a render setting plus its effect object. Unlike snow, it must not swap any material.
TEST_F(LevelLook, FogLeavesTheSceneryAlone) {
  start_free_ride(1, 4);
  EXPECT_TRUE(process.render().fog);
  EXPECT_EQ(active_weather(), std::vector<std::string>{"fog"});
  EXPECT_EQ(materials("scenery/rock_1"), std::vector<std::string>{"rock"});
  EXPECT_EQ(materials("scenery/main_road"),
            (std::vector<std::string>{"kerb", "sidewalk", "road_line", "asphalt", "shoulder"}));
}

// Entries 0 to 2 of the sky list belong to the day, 3 and 4 to the evening.
TEST_F(LevelLook, DayUsesADaySkyAndWhiteLight) {
  start_free_ride(1, 2);
  const std::set<std::string> day{manager().sky_box[0]->name, manager().sky_box[1]->name,
                                  manager().sky_box[2]->name};
  EXPECT_TRUE(day.contains(sky())) << sky();
  EXPECT_EQ(sun(), white);
  EXPECT_EQ(process.render().ambient_sky_color, white);
  EXPECT_EQ(active_weather(), std::vector<std::string>{"rain"});
}

TEST_F(LevelLook, NightHasItsOwnSkyAndDimLight) {
  start_free_ride(3, 1);
  // Searching backwards from position 0 can only match at the start, so this checks for the prefix
  // "sky_night".
  EXPECT_EQ(sky().rfind("sky_night", 0), 0U) << sky();
  EXPECT_EQ(sun(), (Color{0.25F, 0.28F, 0.38F, 1.0F}));
  EXPECT_EQ(process.render().ambient_sky_color, manager().n);
  EXPECT_EQ(active_weather(), std::vector<std::string>{"normal"});
}

// Neither number has a row, so the first sky, the white sun and the switched-off effects remain
// from the scene, and each value is reported in the log.
TEST_F(LevelLook, UnlistedModeAndWeatherKeepTheSceneAsBuilt) {
  start_free_ride(7, 9);
  EXPECT_EQ(sky(), manager().sky_box[0]->name);
  EXPECT_EQ(sun(), white);
  EXPECT_TRUE(active_weather().empty());
  EXPECT_FALSE(process.render().fog);
  EXPECT_TRUE(logged("stored \"mode\" is 7"));
  EXPECT_TRUE(logged("stored \"weather\" is 9"));
}

TEST_F(LevelLook, CareerDrawsOneTimeOfDayAndOneWeather) {
  write(store(), keys::main_mode, GameMode::career);
  start_level();
  // The kind is drawn, so only the count is fixed: not none, and not two at once.
  EXPECT_EQ(active_weather().size(), 1U);
  EXPECT_TRUE(shown("hud/stars"));
  EXPECT_FALSE(shown("hud/timer"));
}

} // namespace
} // namespace tav::game::testing
