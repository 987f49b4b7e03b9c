#include "platform/minimap.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tav::testing {
namespace {

// A level's map and three stops; the taxi is tagged as the game tags it.
void build_level(Process& process) {
  World& world = process.world();
  auto& map = world.create("minimap").add<Minimap>();
  map.rect = {1040.0F, 20.0F, 200.0F, 100.0F};
  map.extent = {100.0F, 0.0F, 50.0F};
  for (const char* name : {"stop_1", "stop_2", "stop_3"}) {
    auto& marker = world.create(name).add<MapMarker>();
    marker.status = "dropper"; // creation makes every marker a "picker"
  }
  Object& taxi = world.create("taxi");
  taxi.set_tag("Player");
  taxi.transform().position = {30.0F, 0.0F, 40.0F};
}

class Map : public ::testing::Test {
protected:
  Map() {
    p->scenes().add(0, "level", build_level);
    p->scenes().load(0);
    p->frame();
    map = p->world().find_first<Minimap>();
  }
  std::unique_ptr<Process> p = fresh_process();
  Minimap* map = nullptr;
};

TEST_F(Map, MarkersArePickersListedInCreationOrderAndObeyTheirOperations) {
  ASSERT_EQ(map->markers.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(map->markers[i]);
    EXPECT_EQ(map->markers[i]->object().name(), "stop_" + std::to_string(i + 1));
    EXPECT_EQ(map->markers[i]->status, "picker");
  }
  MapMarker& stop = *map->markers[1].get();
  EXPECT_TRUE(stop.shown());
  ASSERT_TRUE(stop.call("hide"));
  EXPECT_FALSE(stop.shown());
  stop.icon_color = Color{0.0F, 1.0F, 0.0F, 1.0F};
  ASSERT_TRUE(stop.call("rebuild"));
  ASSERT_TRUE(stop.call("show"));
  EXPECT_TRUE(stop.shown());
  EXPECT_EQ(stop.rebuilds(), 1U);

  // A stop copied in later joins the list at its end; a destroyed one reads as empty.
  Object& copy = p->world().instantiate(map->markers[0]->object());
  copy.set_active(true);
  p->world().destroy(map->markers[2]->object());
  p->frame();
  ASSERT_EQ(map->markers.size(), 4U);
  EXPECT_FALSE(map->markers[2]);
  EXPECT_EQ(map->markers[3]->object().name(), "stop_1(Clone)");
  EXPECT_EQ(map->markers[3]->status, "picker");
  map->refresh_markers();
  EXPECT_EQ(map->markers.size(), 3U);
}

TEST_F(Map, FollowsThePlayerAndPlacesPointsAroundItInItsRect) {
  ASSERT_TRUE(map->followed);
  EXPECT_EQ(map->followed->name(), "taxi");
  // The taxi is the centre of the rect; 100 m across and 50 m up fill it.
  const struct {
    Vec3 world;
    Vec2 canvas;
    bool on_map;
  } cases[] = {
      {{30.0F, 0.0F, 40.0F}, {1140.0F, 70.0F}, true},  // the taxi
      {{-20.0F, 5.0F, 65.0F}, {1040.0F, 20.0F}, true}, // the top left corner (north-west)
      {{80.0F, 0.0F, 15.0F}, {1240.0F, 120.0F}, true}, // the bottom right corner
      {{81.0F, 0.0F, 40.0F}, {1242.0F, 70.0F}, false}, // just east of the map
  };
  for (const auto& c : cases) {
    const Vec2 at = map->to_canvas(c.world);
    EXPECT_NEAR(at.x, c.canvas.x, 1e-3F);
    EXPECT_NEAR(at.y, c.canvas.y, 1e-3F);
    EXPECT_EQ(map->on_map(c.world), c.on_map);
  }
  p->world().find("taxi")->transform().position = {0.0F, 0.0F, 0.0F};
  EXPECT_NEAR(map->to_canvas({0.0F, 0.0F, 0.0F}).x, 1140.0F, 1e-3F) << "the map moves with the taxi";
}

TEST(MapWithoutPlayer, StaysOnItsCentreAndSaysSo) {
  auto p = fresh_process();
  p->scenes().add(0, "menu", [](Process& process) {
    auto& map = process.world().create("minimap").add<Minimap>();
    map.center = {5.0F, 0.0F, 5.0F};
  });
  p->scenes().load(0);
  p->frame();
  const auto* map = p->world().find_first<Minimap>();
  EXPECT_FALSE(map->followed);
  EXPECT_EQ(map->map_center(), Vec3(5.0F, 0.0F, 5.0F));
  const auto& lines = p->log().lines();
  EXPECT_TRUE(
      std::find(lines.begin(), lines.end(),
                "Minimap: minimap finds no object tagged \"Player\" to follow; it stays on its centre") !=
      lines.end());
}

} // namespace
} // namespace tav::testing
