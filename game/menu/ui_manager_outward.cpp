// Sharing, the maker's pages and quitting. Each has a confirmation
// sub-panel; the accept handlers leave it open for the player to close.

#include "game/menu/ui_manager.hpp"

#include "game/ads/ad_placements.hpp"
#include "game/common/refs.hpp"
#include "platform/android.hpp"
#include "platform/process.hpp"

#include <array>
#include <string>
#include <variant>

namespace tav::game {

namespace {
constexpr std::string_view intent_class = "android.content.Intent";
constexpr std::string_view share_subject = "Tavlomir";
constexpr std::string_view share_title = "Share Via";

/// Opens a configured address; an empty one is reported, not opened.
void open_address(Process& p, const std::string& address, std::string_view what) {
  // The address fields come from the scene and may be blank; MoreGame and RateGame then end here
  // with a log line naming the page.
  if (address.empty()) {
    p.log().line("ui_manager: no address configured for " + std::string(what) + "; nothing opened");
    return;
  }
  p.android().urls().open(address);
}
} // namespace

void ui_manager::share() {
  click_btn();
  open_sub_panel(sub_panel::share);
}

void ui_manager::share_no() {
  click_btn();
  close_sub_panel(sub_panel::share);
}

void ui_manager::ShareGame() {
  click_btn();
  // Sharing runs as a routine because its first step waits for the end of the frame.
  start_routine(ShareAndroidText());
}

// Android's answer is never tested beyond "did the call work": a refused call
// ends the routine with one log line and the menu goes on.
Routine ui_manager::ShareAndroidText() {
  co_await wait_end_of_frame{};
  Process& p = process();
  AndroidBridge& android = p.android().bridge();
  // Gives null for a failed call and for a success that holds something other than an object. The
  // pointer aims into the result passed in, so each result is kept in a named local for as long as
  // its object is used; a temporary would leave it dangling.
  const auto object_of = [](const AndroidResult& result) -> const AndroidObject* {
    return result ? std::get_if<AndroidObject>(&*result) : nullptr;
  };
  // Only logs; a step with others after it must still end the routine itself with co_return.
  const auto stop = [&p](std::string_view step) {
    p.log().line("ui_manager: sharing stopped, Android refused " + std::string(step));
  };
  const AndroidResult made = android.new_object(intent_class, {});
  const AndroidObject* intent = object_of(made);
  if (intent == nullptr) {
    stop("the intent");
    co_return;
  }
  // The action's value is read from the class first, and the short-circuit keeps a failed read
  // from being dereferenced. The subject and text keys below follow the same pattern.
  const AndroidResult action = android.get_static(intent_class, "ACTION_SEND");
  if (!action || !android.call(*intent, "setAction", std::array{*action})) {
    stop("setAction");
    co_return;
  }
  if (!android.call(*intent, "setType", std::array{AndroidValue{std::string("text/plain")}})) {
    stop("setType");
    co_return;
  }
  const AndroidResult subject_key = android.get_static(intent_class, "EXTRA_SUBJECT");
  if (!subject_key || !android.call(*intent, "putExtra",
                                    std::array{*subject_key, AndroidValue{std::string(share_subject)}})) {
    stop("the subject");
    co_return;
  }
  // The shared text is just the configured page address, with nothing around it.
  const AndroidResult text_key = android.get_static(intent_class, "EXTRA_TEXT");
  if (!text_key || !android.call(*intent, "putExtra", std::array{*text_key, AndroidValue{developer_page}})) {
    stop("the text");
    co_return;
  }
  const AndroidResult current = android.current_activity();
  const AndroidObject* activity = object_of(current);
  if (activity == nullptr) {
    stop("the current activity");
    co_return;
  }
  // The chooser wraps the intent, so its action, type and extras are filled in before this call.
  const AndroidResult chooser =
      android.call_static(intent_class, "createChooser",
                          std::array{AndroidValue{*intent}, AndroidValue{std::string(share_title)}});
  if (object_of(chooser) == nullptr) {
    stop("the chooser");
    co_return;
  }
  // The chooser is started, not the bare intent. As the last step, it needs no co_return after a
  // refusal.
  if (!android.call(*activity, "startActivity", std::array{*chooser})) {
    stop("startActivity");
  }
}

void ui_manager::more_games() {
  click_btn();
  open_sub_panel(sub_panel::more_games);
}

void ui_manager::more_no() {
  click_btn();
  close_sub_panel(sub_panel::more_games);
}

void ui_manager::MoreGame() {
  click_btn();
  open_address(process(), developer_page, "the developer page");
}

void ui_manager::RateGame() {
  click_btn();
  open_address(process(), maker_page, "the maker's page");
}

void ui_manager::quit() {
  click_btn();
  open_sub_panel(sub_panel::quit);
  // The placement is called once the confirmation is open, so it goes with the question and not
  // with the accepted quit in QuitGame.
  call_placement<&AdsManager::onlevelquitnew>(process());
}

void ui_manager::quit_no() {
  click_btn();
  close_sub_panel(sub_panel::quit);
}

void ui_manager::QuitGame() {
  click_btn();
  process().request_quit();
}

void ui_manager::ddd() {}

} // namespace tav::game
