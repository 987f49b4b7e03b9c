#pragma once
// The ad networks as the game reaches them, one interface per network
// holding exactly the calls the game makes of it, and what the process holds
// of them. The networks behind these interfaces are simulated (engine/ads/):
// a network answers every call at once, and what it has to say later (an ad
// loaded, a video watched) is delivered on the main loop between frames,
// never inside the caller's call.
//
// [SECTION] words the networks share
// [SECTION] AdMob
// [SECTION] StartApp
// [SECTION] Heyzap
// [SECTION] AppLovin
// [SECTION] the video-ad service
// [SECTION] driving the simulation   fill, latency, endings, what is shown, recorded calls
// [SECTION] what the process holds

#include "platform/fields.hpp"
#include "platform/input.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {

// [SECTION] words the networks share

enum class AdNetwork : std::uint8_t { admob, startapp, heyzap, applovin, video_service, count };
struct AdNetworkRow {
  AdNetwork value;
  std::string_view name;
  std::string_view title; ///< as a player reads it on an ad
};
template <> struct EnumNames<AdNetwork> {
  static constexpr auto rows = std::to_array<AdNetworkRow>({
      {AdNetwork::admob, "admob", "AdMob"},
      {AdNetwork::startapp, "startapp", "StartApp"},
      {AdNetwork::heyzap, "heyzap", "Heyzap"},
      {AdNetwork::applovin, "applovin", "AppLovin"},
      {AdNetwork::video_service, "video_service", "Video-ad service"},
  });
  static constexpr auto names = names_of<rows>();
  static constexpr auto titles = [] {
    std::array<std::string_view, rows.size()> titles{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      titles[i] = rows[i].title;
    }
    return titles;
  }();
};

/// The kinds of ad a network may fill; each network has only some of them.
enum class AdKind : std::uint8_t { banner, interstitial, rewarded, native, video, count };
template <> struct EnumNames<AdKind> {
  static constexpr auto rows = std::to_array<NameRow<AdKind>>({
      {AdKind::banner, "banner"},
      {AdKind::interstitial, "interstitial"},
      {AdKind::rewarded, "rewarded"},
      {AdKind::native, "native"},
      {AdKind::video, "video"},
  });
  static constexpr auto names = names_of<rows>();
};

/// Where one ad of a network stands.
enum class AdState : std::uint8_t { none, loading, loaded, failed, showing, closed, count };
template <> struct EnumNames<AdState> {
  static constexpr auto rows = std::to_array<NameRow<AdState>>({
      {AdState::none, "none"},
      {AdState::loading, "loading"},
      {AdState::loaded, "loaded"},
      {AdState::failed, "failed"},
      {AdState::showing, "showing"},
      {AdState::closed, "closed"},
  });
  static constexpr auto names = names_of<rows>();
};

/// How a showing full-screen ad ends: the player closed it, or a video ran
/// to its end, was skipped or failed to play.
enum class AdEnding : std::uint8_t { closed, finished, skipped, failed, count };
template <> struct EnumNames<AdEnding> {
  static constexpr auto rows = std::to_array<NameRow<AdEnding>>({
      {AdEnding::closed, "closed"},
      {AdEnding::finished, "finished"},
      {AdEnding::skipped, "skipped"},
      {AdEnding::failed, "failed"},
  });
  static constexpr auto names = names_of<rows>();
};

/// A configured ad identifier or key. It is copied with its component but
/// lists no field, so no field view, script answer or state hash shows it;
/// the game never writes one to the log either.
struct SecretText {
  std::string value;
  [[nodiscard]] bool empty() const { return value.empty(); }
  static constexpr auto fields() { return std::tuple{}; }
};

// [SECTION] AdMob

/// AdMob's screen positions.
enum class AdPosition : std::uint8_t {
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Center,
  count
};
template <> struct EnumNames<AdPosition> {
  static constexpr auto rows = std::to_array<NameRow<AdPosition>>({
      {AdPosition::Top, "Top"},
      {AdPosition::Bottom, "Bottom"},
      {AdPosition::TopLeft, "TopLeft"},
      {AdPosition::TopRight, "TopRight"},
      {AdPosition::BottomLeft, "BottomLeft"},
      {AdPosition::BottomRight, "BottomRight"},
      {AdPosition::Center, "Center"},
  });
  static constexpr auto names = names_of<rows>();
};

/// An ad size in AdMob's units (density-independent pixels).
struct AdSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
/// AdMob's standard banner.
inline constexpr AdSize standard_banner{320, 50};

/// An AdMob request; the game's are always empty (no keywords, no test devices).
struct AdRequest {};

/// A banner, interstitial or native view AdMob made; 0 is none.
using AdHandle = std::uint32_t;

/// What AdMob pays for a rewarded video watched to the end.
struct AdReward {
  double amount = 0.0;
  std::string type;
};

/// The six events of AdMob's one rewarded-video object. Each set attached
/// gets every event, so a handler set attached twice hears everything twice.
struct RewardedVideoHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(const AdReward& reward)> rewarded;
  std::function<void()> closed;
};

class AdMobSdk {
public:
  AdMobSdk() = default;
  AdMobSdk(const AdMobSdk&) = delete;
  AdMobSdk& operator=(const AdMobSdk&) = delete;
  virtual ~AdMobSdk() = default;

  virtual AdHandle create_banner(const SecretText& unit_id, AdSize size, AdPosition position) = 0;
  virtual void load_banner(AdHandle banner, const AdRequest& request) = 0;
  virtual void show_banner(AdHandle banner) = 0;
  virtual void hide_banner(AdHandle banner) = 0;

  virtual AdHandle create_interstitial(const SecretText& unit_id) = 0;
  virtual void load_interstitial(AdHandle interstitial, const AdRequest& request) = 0;
  [[nodiscard]] virtual bool interstitial_loaded(AdHandle interstitial) const = 0;
  virtual void show_interstitial(AdHandle interstitial) = 0;
  virtual void on_interstitial_loaded(AdHandle interstitial, std::function<void()> handler) = 0;
  virtual void on_interstitial_closed(AdHandle interstitial, std::function<void()> handler) = 0;

  /// AdMob's one process-wide rewarded-video object.
  [[nodiscard]] virtual AdHandle rewarded_video() = 0;
  virtual void attach_rewarded_handlers(RewardedVideoHandlers handlers) = 0;
  virtual void load_rewarded(const AdRequest& request, const SecretText& unit_id) = 0;
  [[nodiscard]] virtual bool rewarded_loaded() const = 0;
  virtual void show_rewarded() = 0;

  virtual AdHandle create_native(const SecretText& unit_id, AdSize size, AdPosition position) = 0;
  virtual void load_native(AdHandle view, const AdRequest& request) = 0;
  virtual void show_native(AdHandle view) = 0;
  virtual void hide_native(AdHandle view) = 0;
};

// [SECTION] StartApp

enum class StartAppBannerPosition : std::uint8_t { top, bottom };
enum class StartAppBannerType : std::uint8_t { automatic, standard, three_d };

/// StartApp's load listener.
class StartAppAdEventListener {
public:
  virtual ~StartAppAdEventListener() = default;
  virtual void onReceiveAd() = 0;
  virtual void onFailedToReceiveAd() = 0;
};

/// StartApp's display listener, one per show.
class StartAppAdDisplayListener {
public:
  virtual ~StartAppAdDisplayListener() = default;
  virtual void adHidden() = 0;
  virtual void adDisplayed() = 0;
  virtual void adClicked() = 0;
};

/// StartApp's rewarded-video listener.
class StartAppVideoListener {
public:
  virtual ~StartAppVideoListener() = default;
  virtual void onVideoCompleted() = 0;
};

class StartAppSdk {
public:
  StartAppSdk() = default;
  StartAppSdk(const StartAppSdk&) = delete;
  StartAppSdk& operator=(const StartAppSdk&) = delete;
  virtual ~StartAppSdk() = default;

  virtual void init() = 0;
  /// Loads the next ad in rewarded-video mode.
  virtual void load_rewarded(std::shared_ptr<StartAppAdEventListener> listener) = 0;
  /// Shows the loaded ad, if there is one; StartApp decides.
  virtual void show_ad(std::shared_ptr<StartAppAdDisplayListener> listener) = 0;
  virtual void set_video_listener(std::shared_ptr<StartAppVideoListener> listener) = 0;
  virtual void add_banner(StartAppBannerType type, StartAppBannerPosition position) = 0;
  virtual void remove_banner(StartAppBannerPosition position) = 0;
};

// [SECTION] Heyzap

class HeyzapSdk {
public:
  HeyzapSdk() = default;
  HeyzapSdk(const HeyzapSdk&) = delete;
  HeyzapSdk& operator=(const HeyzapSdk&) = delete;
  virtual ~HeyzapSdk() = default;

  /// Starts Heyzap with the publisher id and no options.
  virtual void start(const SecretText& publisher_id) = 0;
  virtual void fetch_interstitial() = 0;
  virtual void show_interstitial() = 0;
  [[nodiscard]] virtual bool interstitial_available() const = 0;
  virtual void show_test_suite() = 0;
};

// [SECTION] AppLovin

/// AppLovin reports by event texts ("LOADEDREWARDED", "HIDDENREWARDED" ...),
/// sent to whichever component answers the operation named here with a text;
/// the game registers no listener.
inline constexpr std::string_view applovin_event_operation = "onAppLovinEventReceived";

class AppLovinSdk {
public:
  AppLovinSdk() = default;
  AppLovinSdk(const AppLovinSdk&) = delete;
  AppLovinSdk& operator=(const AppLovinSdk&) = delete;
  virtual ~AppLovinSdk() = default;

  // Everything works on AppLovin's default zone.
  virtual void set_sdk_key(const SecretText& key) = 0;
  virtual void initialize_sdk() = 0;
  virtual void preload_interstitial() = 0;
  [[nodiscard]] virtual bool has_preloaded_interstitial() const = 0;
  virtual void show_interstitial() = 0;
  virtual void load_rewarded() = 0;
  [[nodiscard]] virtual bool rewarded_ready() const = 0;
  virtual void show_rewarded() = 0;
};

// [SECTION] the video-ad service

/// What the video-ad service reports of a shown video.
enum class ShowResult : std::uint8_t { Failed, Skipped, Finished, count };
template <> struct EnumNames<ShowResult> {
  static constexpr auto rows = std::to_array<NameRow<ShowResult>>({
      {ShowResult::Failed, "Failed"},
      {ShowResult::Skipped, "Skipped"},
      {ShowResult::Finished, "Finished"},
  });
  static constexpr auto names = names_of<rows>();
};

class VideoAdService {
public:
  using ResultCallback = std::function<void(ShowResult)>;

  VideoAdService() = default;
  VideoAdService(const VideoAdService&) = delete;
  VideoAdService& operator=(const VideoAdService&) = delete;
  virtual ~VideoAdService() = default;

  [[nodiscard]] virtual bool is_initialized() const = 0;
  virtual void initialize(const SecretText& game_id, bool test_mode) = 0;
  /// Whether the default placement has a video ready.
  [[nodiscard]] virtual bool is_ready() const = 0;
  /// Shows `placement` (the default one when empty); `on_result`, when
  /// given, hears how it ended.
  virtual void show(std::string_view placement, ResultCallback on_result) = 0;
};

// [SECTION] driving the simulation

/// Whether a network fills an ad of one kind: always, never, or with a
/// probability drawn from the process's seeded random source.
struct AdFill {
  enum class Mode : std::uint8_t { always, never, chance };
  Mode mode = Mode::never;
  double probability = 0.0; ///< for chance, 0..1
};

/// How ads behave in a run: `script` (the headless default: nothing fills
/// until a script says so), `off` (nothing ever fills), `house` (the window's
/// default: our own short house ads), `test` (everything fills at once).
enum class AdProfile : std::uint8_t { script, off, house, test, count };
template <> struct EnumNames<AdProfile> {
  static constexpr auto rows = std::to_array<NameRow<AdProfile>>({
      {AdProfile::script, "script"},
      {AdProfile::off, "off"},
      {AdProfile::house, "house"},
      {AdProfile::test, "test"},
  });
  static constexpr auto names = names_of<rows>();
};

/// One call the game made of a network, with the frame it was made in.
/// Identifiers and keys are never part of it.
struct AdCall {
  std::uint64_t frame = 0;
  std::string text;
};

/// One ad a network holds, as a host or script sees it.
struct AdView {
  AdKind kind = AdKind::banner;
  AdHandle handle = 0; ///< AdMob's handle; 0 for the other networks
  AdState state = AdState::none;
  bool visible = false;             ///< a banner or native view on screen
  AdPosition position{};            ///< AdMob's banners and native views
  StartAppBannerType banner_type{}; ///< StartApp's banners
  bool at_top = true;               ///< StartApp's banners
  AdSize size;                      ///< banners and native views
};

/// The full-screen ad on screen now.
struct ShowingAd {
  AdNetwork network = AdNetwork::admob;
  AdKind kind = AdKind::interstitial;
  bool rewarded = false;       ///< watching it to the end earns something
  std::string placement;       ///< the video-ad service's placement
  double shown_at = 0.0;       ///< unscaled seconds
  double length = 0.0;         ///< a video's length, unscaled seconds; 0 for a still ad
  double closable_after = 0.0; ///< unscaled seconds after showing the player may close it

  /// True once the player may close it (its close button shows), at unscaled time `now`.
  [[nodiscard]] bool closable(double now) const { return now - shown_at >= closable_after; }
};

class AdSimulation {
public:
  AdSimulation() = default;
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;
  virtual ~AdSimulation() = default;

  [[nodiscard]] virtual AdProfile profile() const = 0;
  /// False (and nothing changes) when the network has no ad of that kind or
  /// the profile is off.
  virtual bool set_fill(AdNetwork network, AdKind kind, AdFill fill) = 0;
  /// Unscaled seconds a load of that kind takes; false as for set_fill.
  virtual bool set_latency(AdNetwork network, AdKind kind, double seconds) = 0;
  [[nodiscard]] virtual std::span<const AdKind> kinds(AdNetwork network) const = 0;
  [[nodiscard]] virtual AdFill fill(AdNetwork network, AdKind kind) const = 0;
  [[nodiscard]] virtual double latency(AdNetwork network, AdKind kind) const = 0;

  /// Ends the full-screen ad on screen; false when none shows or it cannot
  /// end that way (a still ad is only closed). The network's events follow
  /// between frames.
  virtual bool end_showing(AdEnding ending) = 0;
  [[nodiscard]] virtual std::optional<ShowingAd> showing() const = 0;
  /// The player clicks the ad on screen; false when none shows or its
  /// network is told of no clicks (only StartApp's listener hears them).
  virtual bool click_showing() = 0;

  /// Every ad the network holds now.
  [[nodiscard]] virtual std::vector<AdView> ads(AdNetwork network) const = 0;
  /// The strips the banners and native views on screen take at the top.
  [[nodiscard]] virtual TopStrips top_strips() const = 0;
  /// Whether the network was started (initialised) by the game.
  [[nodiscard]] virtual bool started(AdNetwork network) const = 0;
  /// Every call the game made of the network, oldest first.
  [[nodiscard]] virtual std::span<const AdCall> calls(AdNetwork network) const = 0;

  /// Between frames: loads that are due complete, videos that ran to their
  /// end finish, and every event waiting is delivered, in order. Events that
  /// a handler causes wait for the next delivery.
  virtual void deliver(double unscaled_now, std::uint64_t frame) = 0;
  /// The frame the next calls are recorded with.
  virtual void set_frame(std::uint64_t frame) = 0;
};

/// The networks and the hand that drives them; made by the engine.
class AdNetworks {
public:
  AdNetworks() = default;
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;
  virtual ~AdNetworks() = default;

  [[nodiscard]] virtual AdMobSdk& admob() = 0;
  [[nodiscard]] virtual StartAppSdk& startapp() = 0;
  [[nodiscard]] virtual HeyzapSdk& heyzap() = 0;
  [[nodiscard]] virtual AppLovinSdk& applovin() = 0;
  [[nodiscard]] virtual VideoAdService& video_service() = 0;
  [[nodiscard]] virtual AdSimulation& simulation() = 0;
  [[nodiscard]] virtual const AdSimulation& simulation() const = 0;
};

// [SECTION] what the process holds

/// The networks, the configuration a host read for them and the log of the
/// placements the game called.
class AdServices {
public:
  // A session calls a few placements a level: room for many levels is taken
  // at once, so noting one in play does not grow the list.
  AdServices() { calls_.reserve(256); }
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  [[nodiscard]] AdNetworks& networks() const { return *networks_; }
  void set_networks(std::unique_ptr<AdNetworks> networks) { networks_ = std::move(networks); }

  /// Notes that the game called the named placement.
  void note(std::string_view placement) { calls_.emplace_back(placement); }
  /// Every placement the game called so far, in order, by its name.
  [[nodiscard]] const std::vector<std::string_view>& calls() const { return calls_; }

  /// Values of the start-up component's identifiers, keys and sizes that
  /// override the scene's, by field name (read by the host from a file).
  [[nodiscard]] const std::map<std::string, std::string, std::less<>>& overrides() const {
    return overrides_;
  }
  void set_overrides(std::map<std::string, std::string, std::less<>> values) {
    overrides_ = std::move(values);
  }

private:
  std::unique_ptr<AdNetworks> networks_;
  std::vector<std::string_view> calls_; // the names are the placements' own literals
  std::map<std::string, std::string, std::less<>> overrides_;
};

} // namespace tav
