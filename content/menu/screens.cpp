// The title, showroom and mode screens and the overlay with its sub-panels:
// share, more games, settings and quit confirmations, the help page, and
// placeholders at positions 4 and 8. The level choices at 5, 6 and 7 are
// built by levels.cpp.

#include "content/level_rules_words.hpp"
#include "content/menu/menu_parts.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/menu/map_setting.hpp"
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
  // Rows are 56 high and start 70 apart, which leaves 14 between them. Row 2 starts at 140 + 140 =
  // 280 and row 4 ends at 476, above the yes and no buttons at 520; row 5 would start at 490 and
  // run into them.
  return {x, 140.0F + 70.0F * static_cast<float>(i), w, 56.0F};
}
// Mirrors `no_rect` about the panel's middle at x 640: this one spans 340..580 and the other
// 700..940, each 100 from its side of the panel. Move them as a pair.
constexpr UiRect yes_rect{340.0F, 520.0F, 240.0F, 64.0F};
// The title screen's column of buttons, held to the right edge.
constexpr UiRect side_button(int i) {
  // Slots are 80 apart and 64 high, so slot 1 starts at y 104 and slot 3 at 264. Slot 2, at 184,
  // is not used by `build_title`: the rating button is placed there by `build_rating`, with its
  // numbers written out.
  return {1076.0F, 24.0F + 80.0F * static_cast<float>(i), 180.0F, 64.0F};
}
constexpr UiRect no_rect{700.0F, 520.0F, 240.0F, 64.0F};

void build_title(World& world, ui_manager& menu) {
  Object& title = make_board(world, nullptr, "main_ui", full, "title_screen",
                             look(LookKind::screen, "TAVLOMIR", Icon::deliveries))
                      .object();
  anchor_to(title, Anchor::fill);
  menu.main_ui = ref_of(title);
  menu.cash = ref_of(make_figure(world, &title, "cash", {24.0F, 24.0F, 260.0F, 40.0F}, Icon::money));
  menu.licence = ref_of(make_figure(world, &title, "licence", {24.0F, 72.0F, 260.0F, 40.0F}, Icon::rank));
  menu.stars = ref_of(make_figure(world, &title, "stars", {24.0F, 120.0F, 260.0F, 40.0F}, Icon::star));
  for (const Ref<Text>* figure : {&menu.cash, &menu.licence, &menu.stars}) {
    anchor_to(figure->get()->object(), Anchor::top_left);
  }
  make_button(world, &title, "play", {490.0F, 420.0F, 300.0F, 90.0F},
              bind_operation<&ui_manager::play_main>(menu), "Play", Icon::play, ColourRole::good);
  const auto held = [](Button& button, Anchor anchor) -> Button& {
    anchor_to(button.object(), anchor);
    return button;
  };
  held(make_button(world, &title, "settings", side_button(0), bind_operation<&ui_manager::settings>(menu),
                   "Settings", Icon::settings),
       Anchor::top_right);
  held(make_button(world, &title, "share", side_button(1), bind_operation<&ui_manager::share>(menu), "Share",
                   Icon::share),
       Anchor::top_right);
  held(make_button(world, &title, "more_games", side_button(3), bind_operation<&ui_manager::more_games>(menu),
                   "More", Icon::web),
       Anchor::top_right);
  held(make_button(world, &title, "quit", {1076.0F, 632.0F, 180.0F, 64.0F},
                   bind_operation<&ui_manager::quit>(menu), "Quit", Icon::quit, ColourRole::bad),
       Anchor::bottom_right);
  Button& help = held(make_button(world, &title, "helped", {24.0F, 632.0F, 160.0F, 64.0F},
                                  bind_operation<&ui_manager::help>(menu), "Help", Icon::help),
                      Anchor::bottom_left);
  auto& help_animator = help.object().add<Animator>();
  help_animator.add_bool("help");
  menu.helped = ref_of(help_animator);

  // The reward offers and their stand-bys, beside the quit button.
  // While an offer cools down its stand-by shows the seconds left, which the game writes.
  const auto offer = [&](const char* name, UiRect rect, bool shown, const char* pays,
                         Binding binding = {}) -> Object& {
    Object& object = make_button(world, &title, name, rect, std::move(binding), pays, Icon::video,
                                 shown ? ColourRole::accent : ColourRole::muted)
                         .object();
    anchor_to(object, Anchor::bottom_right);
    object.set_active(shown);
    return object;
  };
  constexpr UiRect video_at{736.0F, 632.0F, 150.0F, 64.0F};
  constexpr UiRect inter_at{906.0F, 632.0F, 150.0F, 64.0F};
  // The clock and the seconds side by side on the stand-by's face: the
  // clock is the countdown's own icon, so the digits never cover it.
  constexpr UiRect wait_words_at{770.0F, 632.0F, 100.0F, 64.0F};
  constexpr UiRect inter_words_at{940.0F, 632.0F, 100.0F, 64.0F};
  menu.videooriginalbtn = ref_of(offer("videooriginalbtn", video_at, true, "+100",
                                       bind_operation<&ui_manager::Rewardedvideomaimmenu>(menu)));
  Object& video_wait = offer("videoextrabtn", video_at, false, "");
  set_look(video_wait, look(LookKind::button, {}, Icon::none, ColourRole::muted));
  menu.videoextrabtn = ref_of(video_wait);
  menu.videotext = ref_of(make_figure(world, &video_wait, "videotext", wait_words_at, Icon::clock));
  menu.Admoboriginalbtn = ref_of(
      offer("Admoboriginalbtn", inter_at, true, "+50", bind_operation<&ui_manager::get_50uimanager>(menu)));
  Object& inter_wait = offer("Admobextrabtn", inter_at, false, "");
  set_look(inter_wait, look(LookKind::button, {}, Icon::none, ColourRole::muted));
  menu.Admobextrabtn = ref_of(inter_wait);
  menu.intertext = ref_of(make_figure(world, &inter_wait, "intertext", inter_words_at, Icon::clock));
}

void build_mode_screen(World& world, ui_manager& menu) {
  Object& screen =
      make_board(world, nullptr, "mode_ui", full, "mode_screen", look(LookKind::screen, "Choose a mode"))
          .object();
  anchor_to(screen, Anchor::fill);
  menu.mode_ui = ref_of(screen);
  // Centred, and narrow enough for a 4:3 screen.
  make_button(world, &screen, "free", {190.0F, 260.0F, 280.0F, 200.0F},
              bind_operation<&ui_manager::free_m>(menu), "Free ride", Icon::car, ColourRole::primary);
  // The three choices are 280 wide with 30 between them: 190..470, 500..780 and 810..1090.
  // Together they span 900 around x 640, so widening one means shifting the others to keep the row
  // centred.
  make_button(world, &screen, "career", {500.0F, 260.0F, 280.0F, 200.0F},
              bind_operation<&ui_manager::career_m>(menu), "Career", Icon::trophy, ColourRole::good);
  make_button(world, &screen, "challenge", {810.0F, 260.0F, 280.0F, 200.0F},
              bind_operation<&ui_manager::challenge_m>(menu), "Challenge", Icon::clock, ColourRole::accent);
  anchor_to(make_button(world, &screen, "back", {24.0F, 632.0F, 160.0F, 64.0F},
                        bind_operation<&ui_manager::back_mode>(menu), "Back", Icon::back)
                .object(),
            Anchor::bottom_left);
}

// The two operations are template arguments because `bind_operation` takes them that way, so each
// pair of answers makes its own instance. The sub-panel is returned so that a caller can add to
// it; the more-games panel uses this for a further button.
template <auto Yes, auto No>
Object& confirmation(World& world, Object& overlay, const char* name, const char* title, const char* question,
                     Icon icon, ui_manager& menu) {
  Object& sub = make_sub_panel(world, overlay, name, title, icon);
  make_label(world, &sub, "question", panel_row(2), question, 32.0F);
  make_button(world, &sub, "yes", yes_rect, bind_operation<Yes>(menu), "Yes", Icon::check, ColourRole::good);
  make_button(world, &sub, "no", no_rect, bind_operation<No>(menu), "No", Icon::close, ColourRole::bad);
  return sub;
}

void build_settings(World& world, Object& overlay, ui_manager& menu) {
  Object& sub = make_sub_panel(world, overlay, "settings", "Settings", Icon::settings);
  menu.on_off = {sprite("switch_off"), sprite("switch_on")};
  menu.controls = {sprite("arrows_off"), sprite("tilt_off"), sprite("arrows_on"), sprite("tilt_on")};
  // The button is only where the picture (a switch, a steering choice) is pressed.
  const auto image_button = [&](const char* name, UiRect rect, Binding binding, const SpriteRef& picture,
                                LookKind under) {
    Object& object = make_button(world, &sub, name, rect, std::move(binding)).object();
    set_look(object, look(under, {}, Icon::none, ColourRole::dark));
    Image& image = object.add<Image>();
    image.rect = rect;
    image.sprite = picture;
    return ref_of(image);
  };
  make_figure(world, &sub, "sound_words", {300.0F, 176.0F, 240.0F, 48.0F}, Icon::sound).text = "Sound";
  make_figure(world, &sub, "music_words", {300.0F, 240.0F, 240.0F, 48.0F}, Icon::music).text = "Music";
  make_figure(world, &sub, "steering_words", {300.0F, 334.0F, 240.0F, 48.0F}, Icon::car).text = "Steering";
  make_figure(world, &sub, "map_words", {300.0F, 440.0F, 240.0F, 48.0F}, Icon::deliveries).text = "Map";
  // The creation step stores what the sound and music sprites say, so they
  // show the stored setting (on for a fresh install) and it survives every
  // menu visit. Arrow steering shows chosen; the creation step turns it to
  // tilt when that is stored.
  const Store& store = world.process().store();
  const auto switch_sprite = [&](const game::Setting<game::Switch>& key) {
    return menu.on_off[game::read(store, key) == game::Switch::off ? 0 : 1];
  };
  menu.snd = image_button("snd", {600.0F, 172.0F, 140.0F, 56.0F}, bind_operation<&ui_manager::on_sound>(menu),
                          switch_sprite(game::keys::sound), LookKind::none);
  menu.mus = image_button("mus", {600.0F, 236.0F, 140.0F, 56.0F}, bind_operation<&ui_manager::on_music>(menu),
                          switch_sprite(game::keys::music), LookKind::none);
  menu.arrow = image_button("arrow", {600.0F, 304.0F, 140.0F, 110.0F},
                            bind_operation<&ui_manager::on_arrow>(menu), menu.controls[2], LookKind::panel);
  menu.tilt = image_button("tilt", {760.0F, 304.0F, 140.0F, 110.0F},
                           bind_operation<&ui_manager::on_tilt>(menu), menu.controls[1], LookKind::panel);
  // The map's choice, on an object of its own: the menu manager knows nothing of it.
  auto& map = sub.add<game::map_setting>();
  map.looks = {sprite("north_up_off"), sprite("heading_up_off"), sprite("north_up_on"),
               sprite("heading_up_on")};
  map.north = image_button("north_up", {600.0F, 436.0F, 140.0F, 56.0F},
                           bind_operation<&game::map_setting::on_north>(map), map.looks[2], LookKind::none);
  map.heading =
      image_button("heading_up", {760.0F, 436.0F, 140.0F, 56.0F},
                   bind_operation<&game::map_setting::on_heading>(map), map.looks[1], LookKind::none);
  // Beside the close button, the one free place under the rows; shown only
  // while tilt is chosen where no sensor tilts.
  Text& note = make_label(world, &sub, "tilt_note", {300.0F, 532.0F, 390.0F, 40.0F},
                          "no tilt sensor here: arrows steer", 20.0F);
  note.object().set_active(false);
  menu.tilt_note = note.object().ref();
  make_button(world, &sub, "close", no_rect, bind_operation<&ui_manager::setting_close>(menu), "Close",
              Icon::close);
}
} // namespace

// Has to run before the other area builders: it sets `main_ui`, `auto_ui` and `panel`, which
// `build_menu` dereferences to give those builders their parents. The showroom screen is left
// empty here and filled by `build_showroom`.
void build_screens(World& world, ui_manager& menu) {
  build_title(world, menu);
  Object& showroom =
      make_board(world, nullptr, "auto_ui", full, "showroom_screen", look(LookKind::screen)).object();
  anchor_to(showroom, Anchor::fill);
  menu.auto_ui = ref_of(showroom);
  build_mode_screen(world, menu);

  // The overlay darkens the screens and, while open, takes every press beneath it.
  Object& overlay =
      make_board(world, nullptr, "panel", full, "overlay_shade", look(LookKind::shade), Layer::overlay, true)
          .object();
  anchor_to(overlay, Anchor::fill);
  menu.panel = ref_of(overlay);
  // The order of the calls from here on is part of the contract, since the overlay's sub-panels
  // are known by position: share is 0, more games 1, settings 2 and quit 3. Inserting or
  // reordering one shifts those after it.
  confirmation<&ui_manager::ShareGame, &ui_manager::share_no>(world, overlay, "share", "Share",
                                                              "Share Tavlomir?", Icon::share, menu);
  Object& more = confirmation<&ui_manager::MoreGame, &ui_manager::more_no>(
      world, overlay, "more_games", "More games", "More games?", Icon::web, menu);
  make_button(world, &more, "web", panel_row(4, 440.0F, 400.0F), bind_operation<&ui_manager::RateGame>(menu),
              "Our web page", Icon::web);
  build_settings(world, overlay, menu);
  confirmation<&ui_manager::QuitGame, &ui_manager::quit_no>(world, overlay, "quit", "Quit", "Leave the game?",
                                                            Icon::quit, menu);
  // An empty panel that occupies position 4, so the level choices built next begin at 5. Removing
  // it would move every later sub-panel down by one.
  make_sub_panel(world, overlay, "spare_4", {});
  // Positions 5, 6 and 7 follow from build_level_choices, then these two.
}

/// The overlay's last two positions, after the level choices.
void build_help(World& world, Object& overlay, ui_manager& menu) {
  make_sub_panel(world, overlay, "spare_8", {});
  Object& help = make_sub_panel(world, overlay, "help", "Help", Icon::help);
  const char* lines[] = {"Drive to a stop and wait for the passenger.", "Take them where the map shows.",
                         "Keep to the speed limit and watch the fuel."};
  // Five rows between the title band and the close button.
  const auto help_row = [](int i) {
    return UiRect{270.0F, 176.0F + 62.0F * static_cast<float>(i), 740.0F, 50.0F};
  };
  for (int i = 0; i < 3; ++i) {
    make_label(world, &help, "how_to_play_" + std::to_string(i + 1), help_row(i), lines[i], 26.0F);
  }
  for (std::size_t i = 0; i < level_rules_words.size(); ++i) {
    Text& rule = make_label(world, &help, "level_rules_" + std::to_string(i + 1),
                            help_row(3 + static_cast<int>(i)), std::string(level_rules_words[i]), 24.0F);
    rule.color = theme_colour(ColourRole::gold);
  }
  make_button(world, &help, "close", no_rect, bind_operation<&ui_manager::help_close>(menu), "Close",
              Icon::close);
}

} // namespace tav::content
