/*
 * Starts the level scene with chosen saved settings and checks the vehicle, traffic and manager it
 * ends up with. A test writes its keys to the store before start_level(), since the level acts on
 * them as it starts, then reads the scene's objects and the log. The suites are aliases of one
 * fixture, so they differ in name only. The seeded traffic test builds its own processes instead,
 * because it has to choose the random seed.
 */
#include "level_fixture.hpp"

#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/vehicle_spawner.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

namespace tav::game::testing {
namespace {

using VehicleSpawner = LevelFixture;

TEST_F(VehicleSpawner, PutsTheStoredVehicleAtItsSpawnPoint) {
  write(store(), keys::player_auto, 3);
  start_level();
  frames(1); // the stand-in goes with the end of the first frame

  Object& vehicle = object("vehicle_3(Clone)");
  const Object& spawn = object("spawn_points/spawn_3");
  EXPECT_TRUE(vehicle.active_in_hierarchy());
  EXPECT_EQ(vehicle.tag(), "Player");
  EXPECT_TRUE(vehicle.get<VehicleController>()->player_controlled);
  EXPECT_EQ(vehicle.world_position(), spawn.world_position());
  EXPECT_EQ(vehicle.world_rotation(), spawn.world_rotation());
  EXPECT_EQ(object("camera").get<FollowCamera>()->target.get(), &vehicle);

  EXPECT_EQ(process.world().find("default_vehicle"), nullptr);
  // The spawner clones the template and leaves the template itself inactive and not under the
  // player's control, so one object answers to the tag.
  EXPECT_FALSE(object("vehicles/vehicle_3").active_self());
  EXPECT_FALSE(object("vehicles/vehicle_3").get<VehicleController>()->player_controlled);
  ASSERT_EQ(process.world().find_with_tag("Player").size(), 1U);
}

TEST_F(VehicleSpawner, UnknownVehicleLeavesTheScenesOwn) {
  // 0 and 6 lie just outside the accepted 1 to 5 on either side. The log line contains the number,
  // so a count of one holds for both passes.
  for (const std::int32_t v : {0, 6}) {
    write(store(), keys::player_auto, v);
    start_level();
    frames(1);
    EXPECT_TRUE(object("default_vehicle").get<VehicleController>()->player_controlled) << v;
    EXPECT_EQ(process.world().find_with_tag("Player").size(), 1U) << v;
    EXPECT_EQ(logged_lines("vehicle_spawner: stored \"player_auto\" is " + std::to_string(v) +
                           ", not one of the vehicles 1 to 5; the scene's own vehicle stays"),
              1U)
        << v;
  }
}

// Notes the names of the objects tagged "Player" in every per-frame step.
class PlayerWatcher final : public ComponentOf<PlayerWatcher> {
public:
  // One inner list per on_frame() call, so the outer size is the number of frames watched.
  std::vector<std::vector<std::string>> seen;
  void on_frame() override {
    std::vector<std::string>& names = seen.emplace_back();
    for (const Object* o : world().find_with_tag("Player")) {
      names.push_back(o->name());
    }
  }
};

TEST_F(VehicleSpawner, TheSpawnedVehicleIsThePlayerFromTheFirstFrame) {
  write(store(), keys::player_auto, 2);
  Object& watcher = process.world().create("watcher");
  // The watcher is made before the level loads and must survive that load, or it would miss the
  // first frame.
  process.world().keep_on_load(watcher);
  auto& seen = watcher.add<PlayerWatcher>().seen;
  start_level();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0], std::vector<std::string>{"vehicle_2(Clone)"}); // the stand-in is going
  const auto players = process.world().find_with_tag("Player");
  ASSERT_EQ(players.size(), 1U);
  EXPECT_EQ(players[0]->name(), "vehicle_2(Clone)");
}

TEST_F(VehicleSpawner, VehicleTheSceneHasNoTemplateForLeavesTheScenesOwn) {
  write(store(), keys::player_auto, 2);
  start_level();
  // A second spawner is added to the running level. Its list is cut to one template before its
  // first frame, so stored vehicle 2 has no entry in it.
  auto& spawner = process.world().create("spare_spawner").add<vehicle_spawner>();
  spawner.vehicles.resize(1);
  frames(1);
  EXPECT_TRUE(logged("vehicle_spawner: the scene supplies no vehicle template or spawn point for vehicle 2; "
                     "the scene's own vehicle stays"));
  ASSERT_EQ(process.world().find_with_tag("Player").size(), 1U);
}

using TrafficDensity = LevelFixture;

TEST_F(TrafficDensity, FreeRideTakesTheStoredIntensity) {
  write(store(), keys::t_intensity, 0.3F);
  start_level();
  EXPECT_EQ(object("traffic").get<TrafficSpawner>()->spawn_chance, 0.3F);
}

TEST_F(TrafficDensity, OtherModesDrawOnceFromTheSeededSource) {
  // A whole process per seed, so that the seed is all that differs between two results.
  auto chance_with_seed = [](std::uint64_t seed) {
    Process p{std::make_unique<MemoryStore>(), ProcessOptions{seed}};
    content::install(p);
    first_time_only(p.store());
    write(p.store(), keys::main_mode, GameMode::career);
    // In career mode this stored value must be ignored; a result of 0.3 would mean it was used.
    write(p.store(), keys::t_intensity, 0.3F);
    EXPECT_TRUE(p.scenes().load(content::level_scene));
    p.frame();
    const float first = p.world().find("traffic")->get<TrafficSpawner>()->spawn_chance;
    // A second frame shows that the chance is not drawn anew each frame.
    p.frame();
    EXPECT_EQ(p.world().find("traffic")->get<TrafficSpawner>()->spawn_chance, first);
    return first;
  };
  const float a = chance_with_seed(11);
  EXPECT_GE(a, 0.0F);
  EXPECT_LE(a, 1.0F);
  EXPECT_NE(a, 0.3F);
  EXPECT_EQ(chance_with_seed(11), a);
  EXPECT_NE(chance_with_seed(12), a);
}

TEST_F(TrafficDensity, StoredIntensityOutsideTheRangeIsClamped) {
  write(store(), keys::t_intensity, 1.7F);
  start_level();
  EXPECT_EQ(object("traffic").get<TrafficSpawner>()->spawn_chance, 1.0F);
  EXPECT_TRUE(logged("\"t_intensity\" is outside 0 to 1"));
}

using LevelManager = LevelFixture;

TEST_F(LevelManager, IsReachableForTheLevelOnlyAndStartsTheStarGainAtZero) {
  // A leftover from an earlier level: starting the level has to put it back to 0.
  record<game_manager_record>().s = 4;
  start_level();
  EXPECT_EQ(&record<game_manager_record>().Static->object(), &object("game_manager"));
  EXPECT_EQ(record<game_manager_record>().s, 0);
  // Leaving the level must empty Static, or the record would still refer to an object of the
  // unloaded scene.
  start_scene(content::menu_scene);
  EXPECT_FALSE(record<game_manager_record>().Static);
}

} // namespace
} // namespace tav::game::testing
