#pragma once
// The one manager of the menu scene. Its creation writes the first-run
// settings, restores the settings buttons and, after a level's "next"
// control, reopens the level choice of the mode just played; its first frame
// fills the cash, rank and stars labels. Its handlers move between the
// title, showroom and mode screens, open and close the overlay's sub-panels,
// switch sound, music and steering, store the mode and the free ride's
// conditions, choose levels and load them behind the loading overlay, and
// reach outward: sharing, the maker's pages and quitting.
//
// [SECTION] configuration   the scene's screens, widgets, sprites and addresses
// [SECTION] entry points
// [SECTION] operations
//
// ui_manager.cpp: creation, labels, screens and sub-panels;
// ui_manager_settings.cpp: sound, music, steering, free-ride conditions;
// ui_manager_levels.cpp: level choices and the loading routine;
// ui_manager_outward.cpp: sharing, links and quitting;
// ui_manager_rewards.cpp: the two ad rewards and their countdowns.

#include "platform/ads.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/routine.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tav::game {

/// Positions of the overlay's sub-panels among its children.
namespace sub_panel {
inline constexpr std::size_t share = 0;
inline constexpr std::size_t more_games = 1;
inline constexpr std::size_t settings = 2;
inline constexpr std::size_t quit = 3;
inline constexpr std::size_t free_ride = 5;
inline constexpr std::size_t challenge = 6;
inline constexpr std::size_t career = 7;
inline constexpr std::size_t help = 9;
} // namespace sub_panel

class ui_manager final : public ComponentOf<ui_manager> {
public:
  // [SECTION] configuration
  Ref<Object> main_ui; ///< title screen
  Ref<Object> auto_ui; ///< showroom screen
  Ref<Object> mode_ui; ///< mode screen
  Ref<Object> panel;   ///< overlay; its children are the sub-panels, by position
  Ref<Toggle> is_day, is_evening, is_night;
  Ref<Toggle> is_normal, is_rain, is_snow, is_fog;
  std::vector<SpriteRef> on_off;   ///< 0 off, 1 on: the sound and music buttons
  Ref<Image> snd, mus;             ///< the sound and music buttons' images
  std::vector<SpriteRef> controls; ///< 0 arrows off, 1 tilt off, 2 arrows on, 3 tilt on
  Ref<Image> arrow, tilt;          ///< the steering buttons' images
  Ref<Object> tilt_note;           ///< "no tilt sensor here": tilt chosen where there is none
  Ref<AudioSource> bg_music, btn_click;
  Ref<Slider> traffic_intensity; ///< free-ride traffic, 0 to 1
  Ref<Text> cash, licence, stars;
  Ref<Animator> helped; ///< the help button; its "help" draws attention
  Ref<Object> videooriginalbtn, videoextrabtn, Admoboriginalbtn, Admobextrabtn; ///< reward offers
  float intertime = 0.0F;         ///< seconds left before the interstitial offer returns
  float videotime = 0.0F;         ///< seconds left before the video offer returns
  Ref<Text> intertext, videotext; ///< their countdown labels
  std::string zoneId = "rewardedVideo";
  /// What the menu's video now showing pays once watched to the end; 0 while
  /// none of its videos shows (the other ads pay nothing).
  std::int32_t video_paying = 0;
  Ref<Object> gms;            ///< loading overlay
  std::string developer_page; ///< the maker's page in the app store: shared, and opened by MoreGame
  std::string maker_page;     ///< the maker's own web page, opened by RateGame
  /// A level start is under way behind the loading overlay: a second level
  /// press starts nothing until the level replaces the menu.
  bool starting_level = false;

  /// What the menu's video pays when watched to the end.
  static constexpr std::int32_t video_reward = 100;

  static constexpr auto fields() {
    using u = ui_manager;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("main_ui", &u::main_ui, config),
                      field("auto_ui", &u::auto_ui, config),
                      field("mode_ui", &u::mode_ui, config),
                      field("panel", &u::panel, config),
                      field("is_day", &u::is_day, config),
                      field("is_evening", &u::is_evening, config),
                      field("is_night", &u::is_night, config),
                      field("is_normal", &u::is_normal, config),
                      field("is_rain", &u::is_rain, config),
                      field("is_snow", &u::is_snow, config),
                      field("is_fog", &u::is_fog, config),
                      field("on_off", &u::on_off, config),
                      field("snd", &u::snd, config),
                      field("mus", &u::mus, config),
                      field("controls", &u::controls, config),
                      field("arrow", &u::arrow, config),
                      field("tilt", &u::tilt, config),
                      field("tilt_note", &u::tilt_note, config),
                      field("bg_music", &u::bg_music, config),
                      field("btn_click", &u::btn_click, config),
                      field("traffic_intensity", &u::traffic_intensity, config),
                      field("cash", &u::cash, config),
                      field("licence", &u::licence, config),
                      field("stars", &u::stars, config),
                      field("helped", &u::helped, config),
                      field("videooriginalbtn", &u::videooriginalbtn, config),
                      field("videoextrabtn", &u::videoextrabtn, config),
                      field("Admoboriginalbtn", &u::Admoboriginalbtn, config),
                      field("Admobextrabtn", &u::Admobextrabtn, config),
                      field("intertime", &u::intertime),
                      field("videotime", &u::videotime),
                      field("intertext", &u::intertext, config),
                      field("videotext", &u::videotext, config),
                      field("zoneId", &u::zoneId),
                      field("video_paying", &u::video_paying, FieldRole::read_only),
                      field("gms", &u::gms, config),
                      field("developer_page", &u::developer_page, config),
                      field("maker_page", &u::maker_page, config),
                      field("starting_level", &u::starting_level, FieldRole::read_only)};
  }

  // [SECTION] entry points
  void on_create() override;
  void on_first_frame() override;

  // [SECTION] operations
  void click_btn();
  void play_main();
  void back_auto();
  void play_auto();
  void back_mode();
  void free_m();
  void challenge_m();
  void career_m();
  void free_m_close();
  void cha_close();
  void carrer_close();
  void settings();
  void setting_close();
  void help();
  void help_close();
  void on_sound();
  void on_music();
  void on_arrow();
  void on_tilt();
  void set_traffic();
  void mode();
  void all_false();
  void first_time_only();
  /// The sound and music buttons show what the store holds (after a first run's reset).
  void show_stored_sound_music();
  void set_sound_music_controls();
  /// The driver rank's name; "Newbie" for a number without a rank.
  [[nodiscard]] std::string set_lic(std::int32_t rank) const;
  /// Shows the stored cash on the cash label (after a purchase in the showroom).
  void show_cash();

  void play_free();
  void ca_play(std::int32_t lvl);
  void ch_play(std::int32_t lvl);
  void set_v(std::int32_t i);
  void set_v1(std::int32_t i);

  void share();
  void share_no();
  void ShareGame();
  void more_games();
  void more_no();
  void MoreGame();
  void RateGame();
  void quit();
  void quit_no();
  void QuitGame();
  void ddd();

  // The menu's ad rewards (ui_manager_rewards.cpp)
  void Rewardedvideomaimmenu();
  /// The video-ad service's result for the menu's rewarded video.
  void HandleShowResult(ShowResult result);
  void get_50uimanager();

  static constexpr auto operations() {
    using Op = Operation<ui_manager>;
    using u = ui_manager;
    return std::array{Op{"click_btn", &u::click_btn},
                      Op{"play_main", &u::play_main},
                      Op{"back_auto", &u::back_auto},
                      Op{"play_auto", &u::play_auto},
                      Op{"back_mode", &u::back_mode},
                      Op{"free_m", &u::free_m},
                      Op{"challenge_m", &u::challenge_m},
                      Op{"career_m", &u::career_m},
                      Op{"free_m_close", &u::free_m_close},
                      Op{"cha_close", &u::cha_close},
                      Op{"carrer_close", &u::carrer_close},
                      Op{"settings", &u::settings},
                      Op{"setting_close", &u::setting_close},
                      Op{"help", &u::help},
                      Op{"help_close", &u::help_close},
                      Op{"on_sound", &u::on_sound},
                      Op{"on_music", &u::on_music},
                      Op{"on_arrow", &u::on_arrow},
                      Op{"on_tilt", &u::on_tilt},
                      Op{"set_traffic", &u::set_traffic},
                      Op{"mode", &u::mode},
                      Op{"all_false", &u::all_false},
                      Op{"first_time_only", &u::first_time_only},
                      Op{"set_sound_music_controls", &u::set_sound_music_controls},
                      Op{"show_cash", &u::show_cash},
                      Op{"play_free", &u::play_free},
                      Op{"ca_play", &u::ca_play},
                      Op{"ch_play", &u::ch_play},
                      Op{"set_v", &u::set_v},
                      Op{"set_v1", &u::set_v1},
                      Op{"share", &u::share},
                      Op{"share_no", &u::share_no},
                      Op{"ShareGame", &u::ShareGame},
                      Op{"more_games", &u::more_games},
                      Op{"more_no", &u::more_no},
                      Op{"MoreGame", &u::MoreGame},
                      Op{"RateGame", &u::RateGame},
                      Op{"quit", &u::quit},
                      Op{"quit_no", &u::quit_no},
                      Op{"QuitGame", &u::QuitGame},
                      Op{"ddd", &u::ddd},
                      Op{"Rewardedvideomaimmenu", &u::Rewardedvideomaimmenu},
                      Op{"get_50uimanager", &u::get_50uimanager}};
  }

private:
  void show_sub_panel(std::size_t position, bool shown);
  void open_sub_panel(std::size_t position);
  void close_sub_panel(std::size_t position);
  /// Says so on the settings panel when tilt is chosen on a device without a sensor.
  void show_tilt_note();
  void return_to_level_choice();
  void start_loading();
  Routine loadit();
  Routine ShareAndroidText();
  Routine videowait();
  Routine interstitialwait();
};

} // namespace tav::game
