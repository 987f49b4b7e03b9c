// The title, showroom and mode screens and the overlay with its sub-panels:
// share, more games, settings and quit confirmations, the help page, and
// placeholders at positions 4 and 8. The level choices at 5, 6 and 7 are
// built by levels.cpp.

#include "content/menu/menu_parts.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/menu/ui_manager.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::content {

namespace {
using game::bind_operation;
using game::ref_of;
using game::ui_manager;

constexpr UiRect full{0.0F, 0.0F, canvas_width, canvas_height};
// Sub-panels span x 240..1040, y 100..620; their rows sit inside.
UiRect panel_row(int i, float x = 300.0F, float w = 680.0F) {
  return {x, 140.0F + 70.0F * static_cast<float>(i), w, 56.0F};
}
constexpr UiRect yes_rect{340.0F, 520.0F, 240.0F, 64.0F};
constexpr UiRect no_rect{700.0F, 520.0F, 240.0F, 64.0F};

void build_title(World& world, ui_manager& menu) {
  Object& title = make_panel(world, nullptr, "main_ui", full, "title_screen").object();
  menu.main_ui = ref_of(title);
  menu.cash = ref_of(make_label(world, &title, "cash", {24.0F, 24.0F, 220.0F, 40.0F}));
  menu.licence = ref_of(make_label(world, &title, "licence", {24.0F, 72.0F, 220.0F, 40.0F}));
  menu.stars = ref_of(make_label(world, &title, "stars", {24.0F, 120.0F, 220.0F, 40.0F}));
  make_button(world, &title, "play", {490.0F, 420.0F, 300.0F, 90.0F},
              bind_operation<&ui_manager::play_main>(menu), "Play");
  make_button(world, &title, "settings", {1180.0F, 24.0F, 76.0F, 76.0F},
              bind_operation<&ui_manager::settings>(menu));
  make_button(world, &title, "share", {1180.0F, 112.0F, 76.0F, 76.0F},
              bind_operation<&ui_manager::share>(menu));
  make_button(world, &title, "more_games", {1180.0F, 200.0F, 76.0F, 76.0F},
              bind_operation<&ui_manager::more_games>(menu));
  make_button(world, &title, "quit", {1180.0F, 620.0F, 76.0F, 76.0F},
              bind_operation<&ui_manager::quit>(menu));
  Button& help = make_button(world, &title, "helped", {24.0F, 620.0F, 76.0F, 76.0F},
                             bind_operation<&ui_manager::help>(menu), "?");
  auto& help_animator = help.object().add<Animator>();
  help_animator.add_bool("help");
  menu.helped = ref_of(help_animator);

  // The reward offers and their stand-bys.
  const auto offer = [&](const char* name, UiRect rect, bool shown, Binding binding = {}) -> Object& {
    Object& object = make_button(world, &title, name, rect, std::move(binding)).object();
    object.set_active(shown);
    return object;
  };
  menu.videooriginalbtn = ref_of(offer("videooriginalbtn", {880.0F, 620.0F, 130.0F, 76.0F}, true,
                                       bind_operation<&ui_manager::Rewardedvideomaimmenu>(menu)));
  Object& video_wait = offer("videoextrabtn", {880.0F, 620.0F, 130.0F, 76.0F}, false);
  menu.videoextrabtn = ref_of(video_wait);
  menu.videotext = ref_of(make_label(world, &video_wait, "videotext", {880.0F, 620.0F, 130.0F, 76.0F}));
  menu.Admoboriginalbtn = ref_of(offer("Admoboriginalbtn", {1030.0F, 620.0F, 130.0F, 76.0F}, true,
                                       bind_operation<&ui_manager::get_50uimanager>(menu)));
  Object& inter_wait = offer("Admobextrabtn", {1030.0F, 620.0F, 130.0F, 76.0F}, false);
  menu.Admobextrabtn = ref_of(inter_wait);
  menu.intertext = ref_of(make_label(world, &inter_wait, "intertext", {1030.0F, 620.0F, 130.0F, 76.0F}));
}

void build_mode_screen(World& world, ui_manager& menu) {
  Object& screen = make_panel(world, nullptr, "mode_ui", full, "mode_screen").object();
  menu.mode_ui = ref_of(screen);
  make_button(world, &screen, "free", {140.0F, 260.0F, 300.0F, 200.0F},
              bind_operation<&ui_manager::free_m>(menu), "Free ride");
  make_button(world, &screen, "career", {490.0F, 260.0F, 300.0F, 200.0F},
              bind_operation<&ui_manager::career_m>(menu), "Career");
  make_button(world, &screen, "challenge", {840.0F, 260.0F, 300.0F, 200.0F},
              bind_operation<&ui_manager::challenge_m>(menu), "Challenge");
  make_button(world, &screen, "back", {24.0F, 620.0F, 160.0F, 76.0F},
              bind_operation<&ui_manager::back_mode>(menu), "Back");
}

template <auto Yes, auto No>
void confirmation(World& world, Object& overlay, const char* name, const char* question, ui_manager& menu) {
  Object& sub = make_sub_panel(world, overlay, name);
  make_label(world, &sub, "question", panel_row(1), question, 32.0F);
  make_button(world, &sub, "yes", yes_rect, bind_operation<Yes>(menu), "Yes");
  make_button(world, &sub, "no", no_rect, bind_operation<No>(menu), "No");
}

void build_settings(World& world, Object& overlay, ui_manager& menu) {
  Object& sub = make_sub_panel(world, overlay, "settings");
  menu.on_off = {make_sprite("switch_off"), make_sprite("switch_on")};
  menu.controls = {make_sprite("arrows_off"), make_sprite("tilt_off"), make_sprite("arrows_on"),
                   make_sprite("tilt_on")};
  const auto image_button = [&](const char* name, UiRect rect, Binding binding, const SpriteRef& sprite) {
    Object& object = make_button(world, &sub, name, rect, std::move(binding)).object();
    Image& image = object.add<Image>();
    image.rect = rect;
    image.sprite = sprite;
    return ref_of(image);
  };
  // The creation step stores what the sound and music sprites say, so they
  // show the stored setting (on for a fresh install) and it survives every
  // menu visit. Arrow steering shows chosen; the creation step turns it to
  // tilt when that is stored.
  const Store& store = world.process().store();
  const auto switch_sprite = [&](const game::Setting<game::Switch>& key) {
    return menu.on_off[game::read(store, key) == game::Switch::off ? 0 : 1];
  };
  menu.snd = image_button("snd", {340.0F, 160.0F, 120.0F, 120.0F},
                          bind_operation<&ui_manager::on_sound>(menu), switch_sprite(game::keys::sound));
  menu.mus = image_button("mus", {520.0F, 160.0F, 120.0F, 120.0F},
                          bind_operation<&ui_manager::on_music>(menu), switch_sprite(game::keys::music));
  menu.arrow = image_button("arrow", {340.0F, 320.0F, 120.0F, 120.0F},
                            bind_operation<&ui_manager::on_arrow>(menu), menu.controls[2]);
  menu.tilt = image_button("tilt", {520.0F, 320.0F, 120.0F, 120.0F},
                           bind_operation<&ui_manager::on_tilt>(menu), menu.controls[1]);
  make_button(world, &sub, "close", no_rect, bind_operation<&ui_manager::setting_close>(menu), "Close");
}
} // namespace

void build_screens(World& world, ui_manager& menu) {
  build_title(world, menu);
  Object& showroom = make_panel(world, nullptr, "auto_ui", full, "showroom_screen").object();
  menu.auto_ui = ref_of(showroom);
  build_mode_screen(world, menu);

  Object& overlay = make_panel(world, nullptr, "panel", full, "overlay_shade").object();
  menu.panel = ref_of(overlay);
  confirmation<&ui_manager::ShareGame, &ui_manager::share_no>(world, overlay, "share", "Share Tavlomir?",
                                                              menu);
  confirmation<&ui_manager::MoreGame, &ui_manager::more_no>(world, overlay, "more_games", "More games?",
                                                            menu);
  make_button(world, overlay.find_child("more_games"), "web", panel_row(3, 490.0F, 300.0F),
              bind_operation<&ui_manager::RateGame>(menu), "Our web page");
  build_settings(world, overlay, menu);
  confirmation<&ui_manager::QuitGame, &ui_manager::quit_no>(world, overlay, "quit", "Leave the game?", menu);
  make_sub_panel(world, overlay, "spare_4");
  // Positions 5, 6 and 7 follow from build_level_choices, then these two.
}

/// The overlay's last two positions, after the level choices.
void build_help(World& world, Object& overlay, ui_manager& menu) {
  make_sub_panel(world, overlay, "spare_8");
  Object& help = make_sub_panel(world, overlay, "help");
  make_label(world, &help, "how_to_play", panel_row(0),
             "Drive to a stop, wait for the passenger, take them where the map shows.");
  make_button(world, &help, "close", no_rect, bind_operation<&ui_manager::help_close>(menu), "Close");
}

} // namespace tav::content
