#pragma once
// A loading bar that counts frames, not seconds. The first one of a process
// fills the tank and makes the help button draw attention; every later one
// loads the level once it is full (unless the menu's own loading routine has
// loaded it first).

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace tav::game {

class loading final : public ComponentOf<loading> {
public:
  static constexpr std::int32_t full_count = 500; ///< frames to a full bar

  Ref<Text> loading_text; ///< percent label
  Ref<Image> filled_bar;  ///< the bar, by its fill amount
  bool loadme = false;    ///< this screen has done its completion step

  static constexpr auto fields() {
    return std::tuple{field("loading_text", &loading::loading_text, FieldRole::config),
                      field("filled_bar", &loading::filled_bar, FieldRole::config),
                      field("loadme", &loading::loadme)};
  }

  void on_first_frame() override;
  void on_frame() override;

private:
  void complete();
};

struct loading_record {
  static constexpr std::string_view record_name = "loading";

  std::int32_t count = 0;   ///< frames counted by the bars, 0 to 500; shared by every bar
  bool is_gameOpen = false; ///< the first loading screen of the process has completed
  /// The level start under way has made its loading ad call. A bar fills
  /// after 500 frames whatever the frame rate, the menu's routine waits one
  /// second for its call, so either may come first; the start calls once.
  bool ad_called = false;

  static constexpr auto fields() {
    return std::tuple{field("count", &loading_record::count),
                      field("is_gameOpen", &loading_record::is_gameOpen),
                      field("ad_called", &loading_record::ad_called)};
  }
};

/// The loading ad placement, once per level start.
void call_loading_ad(Process& process);

} // namespace tav::game
