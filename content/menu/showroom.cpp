// The showroom: its screen's panel (browse arrows, name plates, gauges,
// characteristics, the player's figures, requirements and purchase) and, in
// the 3D scene, the turntable with a model per vehicle and the orbit camera.

#include "content/menu/menu_parts.hpp"
#include "content/vehicle_model.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/menu/ui_manager.hpp"
#include "game/showroom/DragMenuScript.hpp"
#include "game/showroom/MouseDrag.hpp"
#include "game/showroom/ShowroomPlatformRotate.hpp"
#include "game/showroom/auto_manager.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/render.hpp"

#include <string>

namespace tav::content {

namespace {
using game::auto_manager;
using game::bind_operation;
using game::ref_of;

constexpr int gauge_segments = 10;
// The characteristics' rows, on their board in the bottom right corner above
// the drive button: on a 4:3 or an upright screen the board then sits below
// the turntable rather than over the taxi.
constexpr float first_row_y = 408.0F;
constexpr float row_height = 44.0F;

std::vector<Ref<Object>> make_gauge(World& world, Object& screen, const char* name, const char* caption,
                                    int row) {
  Object& gauge = world.create(name, &screen);
  anchor_to(gauge, Anchor::bottom_right);
  const float y = first_row_y + row_height * static_cast<float>(row);
  make_label(world, &gauge, "caption", {900.0F, y, 120.0F, 32.0F}, caption, 22.0F);
  std::vector<Ref<Object>> segments;
  for (int s = 0; s < gauge_segments; ++s) {
    Object& segment =
        make_panel(world, &gauge, std::to_string(s),
                   {1030.0F + 22.0F * static_cast<float>(s), y + 4.0F, 18.0F, 24.0F}, "gauge_segment")
            .object();
    segment.set_active(false);
    segments.push_back(ref_of(segment));
  }
  return segments;
}

void build_panel(World& world, Object& screen, game::ui_manager& menu,
                 game::ShowroomPlatformRotate& turntable, auto_manager& shop) {
  // The name and the figures hold to the top left corner, the engine and the
  // next arrow to the right, the offer and the characteristics to the bottom
  // corners above the back and drive buttons, so a 4:3 or an upright screen keeps them apart and off the
  // taxi, which turns in the middle between.
  const auto held = [](auto& widget, Anchor anchor) -> decltype(widget) {
    anchor_to(widget.object(), anchor);
    return widget;
  };
  shop.left =
      ref_of(held(make_button(world, &screen, "left", {40.0F, 300.0F, 90.0F, 120.0F},
                              bind_operation<&game::ShowroomPlatformRotate::pre>(turntable), {}, Icon::left),
                  Anchor::left));
  shop.right =
      ref_of(held(make_button(world, &screen, "right", {1166.0F, 296.0F, 90.0F, 100.0F},
                              bind_operation<&game::ShowroomPlatformRotate::nxt>(turntable), {}, Icon::right),
                  Anchor::right));
  shop.play = ref_of(held(make_button(world, &screen, "play", {1040.0F, 632.0F, 216.0F, 64.0F},
                                      bind_operation<&game::ui_manager::play_auto>(menu), "Drive", Icon::play,
                                      ColourRole::good),
                          Anchor::bottom_right));
  held(make_button(world, &screen, "back", {24.0F, 632.0F, 160.0F, 64.0F},
                   bind_operation<&game::ui_manager::back_auto>(menu), "Back", Icon::back),
       Anchor::bottom_left);

  shop.cash = ref_of(held(make_figure(world, &screen, "cash", {24.0F, 24.0F, 260.0F, 40.0F}, Icon::money),
                          Anchor::top_left));
  shop.licence = ref_of(held(
      make_figure(world, &screen, "licence", {24.0F, 72.0F, 260.0F, 40.0F}, Icon::rank), Anchor::top_left));
  shop.stars = ref_of(held(make_figure(world, &screen, "stars", {24.0F, 120.0F, 260.0F, 40.0F}, Icon::star),
                           Anchor::top_left));

  Object& names = world.create("auto_names", &screen);
  anchor_to(names, Anchor::top_left);
  // Element 0 of the lists by vehicle number is never used.
  shop.auto_names = {Ref<Object>{}};
  shop.engr_img = {SpriteRef{}};
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    const std::string number = std::to_string(row.number);
    Object& plate =
        make_label(world, &names, number, {300.0F, 24.0F, 460.0F, 56.0F}, "Taxi " + number, 40.0F).object();
    plate.set_active(false);
    shop.auto_names.push_back(ref_of(plate));
    shop.engr_img.push_back(sprite("engine_" + number));
  }

  shop.status =
      ref_of(held(make_panel(world, &screen, "status", {300.0F, 90.0F, 120.0F, 40.0F}, "status_locked"),
                  Anchor::top_left));
  shop.engr = ref_of(held(make_panel(world, &screen, "engr", {900.0F, 90.0F, 320.0F, 200.0F}, "engine_1"),
                          Anchor::top_right));

  // The figures are read on a board of their own, whatever the sky behind.
  held(make_board(world, &screen, "figures_board", {790.0F, first_row_y - 10.0F, 466.0F, 226.0F},
                  "figures_board", look(LookKind::panel, {}, Icon::none, ColourRole::dark)),
       Anchor::bottom_right);
  // Each characteristic beside its gauge's row.
  const auto beside = [&](const char* name, int row) {
    return ref_of(held(make_label(world, &screen, name,
                                  {800.0F, first_row_y + row_height * static_cast<float>(row), 94.0F, 32.0F},
                                  {}, 20.0F),
                       Anchor::bottom_right));
  };
  shop.sp_txt = beside("sp_txt", 0);
  shop.pow_txt = beside("pow_txt", 1);
  shop.str_txt = beside("str_txt", 2);
  shop.mas_txt = beside("mas_txt", 3);
  shop.cap_txt = beside("cap_txt", 4);
  shop.speed = make_gauge(world, screen, "speed", "Speed", 0);
  shop.power = make_gauge(world, screen, "power", "Power", 1);
  shop.steer = make_gauge(world, screen, "steer", "Steering", 2);
  shop.mass = make_gauge(world, screen, "mass", "Weight", 3);
  shop.capacity = make_gauge(world, screen, "capacity", "Seats", 4);

  // Shown only for a locked vehicle: what it asks for, and the purchase.
  Button& buy = held(make_button(world, &screen, "buy", {24.0F, 500.0F, 430.0F, 40.0F},
                                 bind_operation<&game::ui_manager::click_btn>(menu), "For sale", Icon::lock,
                                 ColourRole::accent),
                     Anchor::bottom_left);
  shop.buy = ref_of(buy);
  Object& offer = buy.object();
  // The price, the rank and the stars asked for, the longest rank
  // ("Intermediate") clear of the stars, which carry their icon.
  shop.p_req = ref_of(make_label(world, &offer, "p_req", {24.0F, 545.0F, 130.0F, 32.0F}, {}, 26.0F));
  shop.l_req = ref_of(make_label(world, &offer, "l_req", {160.0F, 545.0F, 180.0F, 32.0F}, {}, 26.0F));
  shop.s_req =
      ref_of(make_figure(world, &offer, "s_req", {346.0F, 545.0F, 108.0F, 32.0F}, Icon::star, 26.0F));
  shop.msg = ref_of(make_label(world, &offer, "msg", {24.0F, 585.0F, 310.0F, 32.0F}, {}, 20.0F));
  shop.buy_m = ref_of(make_button(world, &offer, "buy_m", {344.0F, 580.0F, 110.0F, 44.0F},
                                  bind_operation<&auto_manager::buy_auto>(shop), "Buy", Icon::money,
                                  ColourRole::good));
  Object& notice =
      make_panel(world, &screen, "pur_img", {440.0F, 260.0F, 400.0F, 200.0F}, "purchase_stamp").object();
  make_button(world, &notice, "ok", {560.0F, 390.0F, 160.0F, 56.0F},
              bind_operation<&auto_manager::close_notice>(shop), "OK", Icon::check, ColourRole::good);
  shop.pur_img = ref_of(notice);
}

// Builds the 3D side and returns the rotating component, because the browse arrows in
// `build_panel` are bound to it. The models are placed under the platform so that they move and
// turn with it.
game::ShowroomPlatformRotate& build_turntable(World& world, auto_manager& shop) {
  Object& showroom = world.create("showroom");
  // The turntable moves itself: its height is read from and written to the same object.
  Object& platform = world.create("auto_Platform", &showroom);
  auto& turntable = platform.add<game::ShowroomPlatformRotate>();
  turntable.target = ref_of(platform);
  auto& disc = platform.add<MeshRenderer>();
  disc.primitive = Primitive::cylinder;
  disc.size = {6.0F, 0.3F, 6.0F};
  disc.materials = {make_material("turntable", {0.3F, 0.3F, 0.35F, 1.0F})};
  shop.auto_Platform = ref_of(platform);

  Object& models = world.create("veh_auto", &platform);
  // Follows the same numbering as `auto_names`: an empty element 0, then one model per catalogue
  // row, so a vehicle's number picks both its plate and its model.
  shop.veh_auto = {Ref<Object>{}};
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    Object& model = world.create(std::to_string(row.number), &models);
    // Stands the model on the disc: 0.15 is half the disc's height of 0.3, and half the model's
    // own height lifts its centre above that. A vehicle 1.5 high is placed at 0.15 + 0.75 = 0.9.
    // If the disc's height changes, this 0.15 has to change with it.
    model.transform().position = {0.0F, 0.15F + row.look.size.y / 2.0F, 0.0F};
    give_vehicle_look(model.add<MeshRenderer>(), row.look, "showroom_" + model.name());
    // The models stand at the same spot, so they start hidden and only the one being shown should
    // be active.
    model.set_active(false);
    shop.veh_auto.push_back(ref_of(model));
  }

  // Created without a parent, so the turning platform does not carry the camera round with it. The
  // orbit script gets the platform as its target instead.
  Object& camera = world.create("showroom_camera");
  camera.transform().set_euler_degrees({20.0F, 30.0F, 0.0F});
  camera.add<Camera>();
  auto& orbit = camera.add<game::DragMenuScript>();
  orbit.target = ref_of(platform);
  orbit.rotationSpeed = 0.5F;
  camera.add<game::MouseDrag>();
  return turntable;
}
} // namespace

// The order is fixed by the reference passed between the two steps: the panel cannot bind its
// arrows until the turntable exists.
void build_showroom(World& world, Object& showroom_screen, game::ui_manager& menu, auto_manager& shop) {
  game::ShowroomPlatformRotate& turntable = build_turntable(world, shop);
  build_panel(world, showroom_screen, menu, turntable, shop);
}

} // namespace tav::content
