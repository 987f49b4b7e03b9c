#pragma once
// The phone's outward services as the game reaches them: the bridge to
// Android classes (the share sheet), the web-address opener (store pages,
// the maker's pages, mail links) and, on the Process, the end of the
// application. Each is a small interface. The headless implementations here
// record every call in order, so tests and scripts see exactly what the game
// asked for; the desktop's (engine/android_desktop.hpp) show the shared text
// and open addresses with the system's handler.
//
// [SECTION] the bridge to Android classes
// [SECTION] the headless bridge
// [SECTION] the web-address opener
// [SECTION] what the process holds

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tav {

// [SECTION] the bridge to Android classes

/// An object on the Android side, by a number the bridge gave it; 0 is none.
struct AndroidObject {
  std::uint32_t id = 0;
  friend bool operator==(AndroidObject, AndroidObject) = default;
};

/// What goes into and comes out of an Android call: nothing, a text or an object.
using AndroidValue = std::variant<std::monostate, std::string, AndroidObject>;
/// A call's result; nullopt when Android refused it (no such class, field or
/// method), which ends whatever the game was doing with it.
using AndroidResult = std::optional<AndroidValue>;

class AndroidBridge {
public:
  AndroidBridge() = default;
  AndroidBridge(const AndroidBridge&) = delete;
  AndroidBridge& operator=(const AndroidBridge&) = delete;
  virtual ~AndroidBridge() = default;

  /// A new object of the named class, made with the constructor that takes `args`.
  virtual AndroidResult new_object(std::string_view class_name, std::span<const AndroidValue> args) = 0;
  /// The value of a static field of the named class.
  virtual AndroidResult get_static(std::string_view class_name, std::string_view field) = 0;
  virtual AndroidResult call_static(std::string_view class_name, std::string_view method,
                                    std::span<const AndroidValue> args) = 0;
  /// A method of an object the bridge gave out.
  virtual AndroidResult call(AndroidObject target, std::string_view method,
                             std::span<const AndroidValue> args) = 0;
  /// The activity the game runs in.
  virtual AndroidResult current_activity() = 0;
};

// [SECTION] the headless bridge

/// What a chooser started as an activity offers: its title and the wrapped
/// intent's subject and text.
struct SharedText {
  std::string title;
  std::string subject;
  std::string text;
};

/// Plays the part of Android for the few classes the game uses (the intent,
/// its chooser, the activity) and writes one line per call, in the order made:
///   new android.content.Intent() -> #1
///   static android.content.Intent.ACTION_SEND -> "android.intent.action.SEND"
///   #1.setType("text/plain") -> null
/// A call Android would refuse (an unknown class, field or method, an object
/// it never gave out) is written with "-> failed" and fails.
class HeadlessAndroid final : public AndroidBridge {
public:
  using ChooserHandler = std::function<void(const SharedText&)>;

  AndroidResult new_object(std::string_view class_name, std::span<const AndroidValue> args) override;
  AndroidResult get_static(std::string_view class_name, std::string_view field) override;
  AndroidResult call_static(std::string_view class_name, std::string_view method,
                            std::span<const AndroidValue> args) override;
  AndroidResult call(AndroidObject target, std::string_view method,
                     std::span<const AndroidValue> args) override;
  AndroidResult current_activity() override;

  /// Every call so far, one line each, oldest first.
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
  /// Every chooser the activity was asked to start, oldest first.
  [[nodiscard]] const std::vector<SharedText>& shared() const { return shared_; }
  /// What else happens when a chooser starts (the desktop shows it); none headless.
  void set_chooser_handler(ChooserHandler handler) { on_chooser_ = std::move(handler); }
  /// The handler set last, so a host can put its own in front of it.
  [[nodiscard]] const ChooserHandler& chooser_handler() const { return on_chooser_; }

private:
  struct Intent {
    std::string action;
    std::string type;
    std::map<std::string, std::string, std::less<>> extras;
    AndroidObject wrapped; ///< a chooser's intent
    std::string title;     ///< a chooser's title
    bool is_activity = false;
  };
  AndroidResult note(std::string call, AndroidResult result);
  AndroidObject make(Intent intent);
  Intent* find(AndroidObject object);
  AndroidResult intent_method(AndroidObject target, Intent& intent, std::string_view method,
                              std::span<const AndroidValue> args);

  std::vector<std::string> calls_;
  std::vector<SharedText> shared_;
  std::map<std::uint32_t, Intent> objects_;
  std::uint32_t next_id_ = 1;
  AndroidObject activity_;
  ChooserHandler on_chooser_;
};

/// A value as the call log writes it: null, "text" or #id.
[[nodiscard]] std::string android_value_text(const AndroidValue& value);

// [SECTION] the web-address opener

class UrlOpener {
public:
  UrlOpener() = default;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;
  virtual ~UrlOpener() = default;
  /// Hands the address to the system's handler; false when it was refused.
  virtual bool open(std::string_view address) = 0;
};

/// Why the system must not be handed `address`, or "" when it may: an http,
/// https or mailto address (the scheme in any case) with no control
/// character anywhere, and a mailto that asks for nothing but a subject and
/// a body (no attachment, no further recipients).
[[nodiscard]] std::string address_refusal(std::string_view address);
[[nodiscard]] inline bool openable_address(std::string_view address) {
  return address_refusal(address).empty();
}

/// Records every address it is given and opens none; it refuses what the
/// desktop's opener refuses, by the same rule.
class HeadlessUrlOpener final : public UrlOpener {
public:
  bool open(std::string_view address) override {
    if (!openable_address(address)) {
      refused_.emplace_back(address);
      return false;
    }
    opened_.emplace_back(address);
    return true;
  }
  [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
  [[nodiscard]] const std::vector<std::string>& refused() const { return refused_; }

private:
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

// [SECTION] what the process holds

/// The bridge and the opener the game calls; the headless ones until a host
/// plugs in its own (not owned, and it must outlive the process).
class AndroidServices {
public:
  AndroidServices() = default;
  AndroidServices(const AndroidServices&) = delete;
  AndroidServices& operator=(const AndroidServices&) = delete;

  [[nodiscard]] AndroidBridge& bridge() const { return *bridge_; }
  [[nodiscard]] UrlOpener& urls() const { return *urls_; }
  void set_bridge(AndroidBridge& bridge) { bridge_ = &bridge; }
  void set_urls(UrlOpener& urls) { urls_ = &urls; }

  [[nodiscard]] HeadlessAndroid& headless_bridge() { return headless_bridge_; }
  [[nodiscard]] const HeadlessAndroid& headless_bridge() const { return headless_bridge_; }
  [[nodiscard]] const HeadlessUrlOpener& headless_urls() const { return headless_urls_; }

private:
  HeadlessAndroid headless_bridge_;
  HeadlessUrlOpener headless_urls_;
  AndroidBridge* bridge_ = &headless_bridge_;
  UrlOpener* urls_ = &headless_urls_;
};

} // namespace tav
