// The menu scene. The managers' objects come first, so the menu manager's
// creation step (the first-run settings) runs before any other component
// reads a setting and buttons can be bound to the managers while the areas
// are built; each area then fills the managers' configuration.

#include "content/menu/menu_parts.hpp"
#include "content/scenes.hpp"
#include "content/widgets.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/feedback/RatingBar.hpp"
#include "game/menu/locking.hpp"
#include "game/menu/ui_manager.hpp"
#include "game/showroom/auto_manager.hpp"
#include "platform/process.hpp"

namespace tav::content {

namespace {
// The maker's addresses and the feedback mail, supplied with the scene.
constexpr const char* developer_page = "https://play.example.com/store/apps/dev?id=tavlomir.makers";
constexpr const char* maker_page = "https://tavlomir.example.com/";
constexpr const char* store_page = "https://play.example.com/store/apps/details?id=com.tavlomir.taxi";
constexpr const char* feedback_mail = "feedback@tavlomir.example.com";
} // namespace

void build_menu(Process& process) {
  World& world = process.world();
  Object& manager_object = world.create("ui_manager");
  auto& menu = manager_object.add<game::ui_manager>();
  menu.developer_page = developer_page;
  menu.maker_page = maker_page;
  auto& bg_music = world.create("bg_music", &manager_object).add<AudioSource>();
  bg_music.clip = "menu_music";
  bg_music.loop = true;
  menu.bg_music = manager_object.find_child("bg_music")->ref_to(bg_music);
  auto& click = world.create("btn_click", &manager_object).add<AudioSource>();
  click.clip = "click";
  menu.btn_click = manager_object.find_child("btn_click")->ref_to(click);

  auto& shop = world.create("auto_manager").add<game::auto_manager>();
  auto& locks = world.create("locking").add<game::locking>();
  auto& rating = world.create("rating").add<game::RatingBar>();
  rating.store_page = store_page;
  rating.feedback_mail = feedback_mail;
  // Every scene has an ad manager, so a run started on any scene has one;
  // after the first, each goes again at once.
  world.create("AdsManager").add<game::AdsManager>();

  build_screens(world, menu);
  build_level_choices(world, *menu.panel.get(), menu, locks);
  build_help(world, *menu.panel.get(), menu);
  build_showroom(world, *menu.auto_ui.get(), menu, shop);
  build_loading_overlay(world, menu);
  build_rating(world, *menu.main_ui.get(), rating);
  make_saving_notice(world, nullptr, manager_object);
  make_damage_notice(world, nullptr, manager_object);
}

} // namespace tav::content
