// The client's painters without a window: the minimap's layout from the
// scene, and what the widget painter draws into an ImGui frame that no
// backend renders (its vertices are read back).

#include "client/control_painter.hpp"
#include "client/minimap_layout.hpp"
#include "client/widget_painter.hpp"
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "platform/animation.hpp"
#include "platform/minimap.hpp"
#include "platform/render.hpp"
#include "platform/vehicle.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::client {
namespace {

class MinimapLayoutTest : public ::testing::Test {
protected:
  MinimapLayoutTest() {
    World& world = process->world();
    Object& road = world.create("road");
    auto& mesh = road.add<MeshRenderer>();
    mesh.model = Model::road;
    mesh.size = {10.0F, 0.1F, 100.0F};
    Object& taxi = world.create("taxi");
    taxi.set_tag("Player");
    taxi.transform().position = {0.0F, 0.5F, 0.0F};
    taxi.transform().set_euler_degrees({0.0F, 90.0F, 0.0F}); // facing +x, east
    auto& m = world.create("map").add<Minimap>();
    m.rect = {1000.0F, 100.0F, 200.0F, 200.0F};
    m.extent = {100.0F, 0.0F, 100.0F}; // two canvas pixels a metre
    map = &m;
  }
  MapMarker& stop(const char* name, Vec3 at) {
    Object& o = process->world().create(name);
    o.transform().position = at;
    auto& marker = o.add<MapMarker>();
    marker.icon = make_sprite("indicator", {1.0F, 0.0F, 0.0F, 1.0F});
    return marker;
  }
  const MinimapLayout& lay_out() {
    process->frame();
    lay_out_minimap(process->world(), *map, layout);
    return layout;
  }

  std::unique_ptr<Process> process = testing::fresh_process();
  Minimap* map = nullptr;
  MinimapLayout layout;
};

TEST_F(MinimapLayoutTest, RoadsAndTheFollowedVehicleSitWhereTheWorldHasThem) {
  const MinimapLayout& l = lay_out();
  ASSERT_TRUE(l.follows);
  EXPECT_EQ(l.followed, Vec2(1100.0F, 200.0F));
  EXPECT_NEAR(l.heading.x, 1.0F, 1e-5F);
  EXPECT_NEAR(l.heading.y, 0.0F, 1e-5F);
  ASSERT_EQ(l.roads.size(), 1U);
  // A road 10 m wide running north: 20 pixels across, 200 up the map.
  float min_x = 1e9F;
  float max_x = -1e9F;
  float min_y = 1e9F;
  float max_y = -1e9F;
  for (const Vec2 c : l.roads[0].corners) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  EXPECT_NEAR(max_x - min_x, 20.0F, 1e-3F);
  EXPECT_NEAR(max_y - min_y, 200.0F, 1e-3F);
  EXPECT_NEAR(min_x, 1090.0F, 1e-3F);

  process->world().find("road")->get<MeshRenderer>()->set_enabled(false);
  EXPECT_TRUE(lay_out().roads.empty());
}

TEST_F(MinimapLayoutTest, MarkersShowOnTheMapAndTheDestinationStaysOnItsEdge) {
  stop("near", {10.0F, 0.0F, 20.0F});
  stop("far", {500.0F, 0.0F, 0.0F});
  MapMarker& destination = stop("destination", {0.0F, 0.0F, 400.0F});
  MapMarker& hidden = stop("hidden", {-10.0F, 0.0F, 0.0F});
  process->frame(); // the markers are pickers from their creation
  destination.status = "dropper";
  destination.icon = make_sprite("home");
  destination.icon_color = {0.0F, 1.0F, 0.0F, 1.0F};
  hidden.hide();

  const MinimapLayout& l = lay_out();
  ASSERT_EQ(l.markers.size(), 2U);
  EXPECT_EQ(l.markers[0].at, Vec2(1120.0F, 160.0F));
  EXPECT_EQ(l.markers[0].sprite, "indicator");
  EXPECT_EQ(l.markers[0].color, (Color{1.0F, 0.0F, 0.0F, 1.0F}));
  EXPECT_FALSE(l.markers[0].destination);
  // Far to the north: on the top edge, straight above the vehicle.
  EXPECT_TRUE(l.markers[1].destination);
  EXPECT_EQ(l.markers[1].sprite, "home");
  EXPECT_EQ(l.markers[1].color, (Color{0.0F, 1.0F, 0.0F, 1.0F}));
  EXPECT_NEAR(l.markers[1].at.x, 1100.0F, 1e-3F);
  EXPECT_GT(l.markers[1].at.y, 100.0F);
  EXPECT_LT(l.markers[1].at.y, 120.0F);
}

/// An ImGui frame with no backend: enough to read what the painters draw.
class HeadlessPaint : public ::testing::Test {
protected:
  HeadlessPaint() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0F, 720.0F);
    io.DeltaTime = 1.0F / 60.0F;
    font = io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessPaint() override { ImGui::DestroyContext(); }
  HeadlessPaint(const HeadlessPaint&) = delete;
  HeadlessPaint& operator=(const HeadlessPaint&) = delete;

  /// The vertices the widgets of `world` put inside `r`.
  int drawn_inside(const World& world, const UiRect& r) {
    ImGui::NewFrame();
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    paint_widgets(world, Vec2{1280.0F, 720.0F}, draw, font, kept);
    int inside = 0;
    for (const ImDrawVert& v : draw.VtxBuffer) {
      inside += v.pos.x >= r.x && v.pos.x <= r.x + r.w && v.pos.y >= r.y && v.pos.y <= r.y + r.h ? 1 : 0;
    }
    ImGui::EndFrame();
    return inside;
  }

  ImFont* font = nullptr;
  WidgetPaintKept kept;
  WidgetOrder& order = kept.order;
};

class RefusingStore final : public Store {
protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& /*changes*/) override {
    throw StoreError("disk full");
  }
};

TEST_F(HeadlessPaint, TheSavingNoticeIsDrawnLikeAnyLabelWhileSavingFails) {
  // Other widgets of the head-up display share the notice's strip, so what
  // counts is what the notice adds there.
  std::array<int, 2> drawn{};
  for (const bool failing : {false, true}) {
    std::unique_ptr<Store> store = std::make_unique<MemoryStore>();
    if (failing) {
      store = std::make_unique<RefusingStore>();
    }
    Process process(std::move(store), ProcessOptions{1, 1.0 / 60.0});
    content::install(process);
    process.scenes().load(content::level_scene);
    process.store().set_int("probe", 1); // a write for the frame to commit
    process.frame();
    process.frame();
    const Object* notice = process.world().find("hud/saving_failed");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->active_in_hierarchy(), failing);
    const Text* label = notice->get<Text>();
    ASSERT_NE(label, nullptr);
    drawn[failing ? 1 : 0] = drawn_inside(process.world(), label->rect);
  }
  // Four vertices a glyph, twice over for the edge, for most of the 27 letters.
  EXPECT_GT(drawn[1] - drawn[0], 4 * 2 * 20);
}

TEST_F(HeadlessPaint, TheControlsAreDrawnByTheirPartAndTheWheelOnlyWhenShown) {
  const auto process = testing::fresh_process();
  content::install(*process);
  process->scenes().load(content::level_scene);
  process->frame();
  World& world = process->world();
  const auto* controls = world.find("driving_controls")->get<DrivingControls>();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(control_part(world, *controls->gas.get()), ControlPart::gas);
  EXPECT_EQ(control_part(world, *controls->brake.get()), ControlPart::brake);
  EXPECT_EQ(control_part(world, *controls->left.get()), ControlPart::left);
  EXPECT_EQ(control_part(world, *controls->right.get()), ControlPart::right);

  // The wheel's middle is clear of the arrows' rects.
  const UiRect middle{150.0F, 540.0F, 20.0F, 10.0F};
  EXPECT_EQ(drawn_inside(world, middle), 0);
  world.find("driving_controls/wheel")->set_active(true);
  EXPECT_GT(drawn_inside(world, middle), 0);
}

} // namespace
} // namespace tav::client
