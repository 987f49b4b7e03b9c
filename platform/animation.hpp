#pragma once
// Figures' animation as the game drives it: clip-based animation (named
// clips played one at a time: "walk", "idle") and animators (state machines
// driven by named boolean and integer parameters: "walk", "turn", "help").
// Both are plain state that the renderer and the game read; nothing here has
// a per-frame hook. A clip's time is counted from the scaled time at which
// it started, so pausing the game pauses every clip at no cost.
//
//   auto& figure = person.add<ClipAnimation>();
//   figure.add_clip("walk", 1.2F);
//   figure.add_clip("idle", 3.0F);
//   figure.play("walk");
//
//   auto& driver = dri.add<Animator>();
//   driver.add_integer("turn");
//   driver.set_integer("turn", -1);

#include "platform/component.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {

// [SECTION] clips

struct AnimationClip {
  std::string name;
  float length = 1.0F; ///< seconds of scaled time
  bool loop = true;    ///< false: the clip holds its last pose once played through

  static constexpr auto fields() {
    return std::tuple{field("name", &AnimationClip::name), field("length", &AnimationClip::length),
                      field("loop", &AnimationClip::loop)};
  }
};

/// Named clips, at most one playing.
class ClipAnimation final : public ComponentOf<ClipAnimation> {
public:
  std::vector<AnimationClip> clips;
  std::string default_clip; ///< played at creation; empty: none

  void add_clip(std::string name, float length = 1.0F, bool loop = true);
  /// Plays the named clip from its start; the clip already playing goes on
  /// undisturbed. A name the component has no clip of is logged and changes
  /// nothing (false).
  bool play(std::string_view name);
  void stop();
  [[nodiscard]] bool is_playing(std::string_view name) const { return !playing_.empty() && playing_ == name; }
  /// The clip playing, or "" when stopped.
  [[nodiscard]] const std::string& playing() const { return playing_; }
  /// Seconds of scaled time into the playing clip (a looping clip wraps); 0 when stopped.
  [[nodiscard]] float time() const;
  [[nodiscard]] const AnimationClip* find_clip(std::string_view name) const;

  void on_create() override;

  static auto operations() { return std::array{Operation<ClipAnimation>{"stop", &ClipAnimation::stop}}; }

  static constexpr auto fields() {
    using a = ClipAnimation;
    return std::tuple{field("clips", &a::clips), field("default_clip", &a::default_clip),
                      field("playing", &a::playing_), field("started_at", &a::started_at_)};
  }

private:
  std::string playing_;
  double started_at_ = 0.0; ///< the clock's scaled time when playing_ started
};

// [SECTION] animators

enum class AnimatorParameterKind : std::uint8_t { boolean, integer, count };
template <> struct EnumNames<AnimatorParameterKind> {
  static constexpr auto rows = std::to_array<NameRow<AnimatorParameterKind>>({
      {AnimatorParameterKind::boolean, "boolean"},
      {AnimatorParameterKind::integer, "integer"},
  });
  static constexpr auto names = names_of<rows>();
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::boolean;
  std::int32_t value = 0; ///< a boolean is 0 or 1

  static constexpr auto fields() {
    return std::tuple{field("name", &AnimatorParameter::name), field("kind", &AnimatorParameter::kind),
                      field("value", &AnimatorParameter::value)};
  }
};

/// Parameters the scene declares, set and read by name. Setting or reading a
/// parameter the animator does not declare with that kind changes nothing,
/// reads false or 0, and is logged the first time on each animator (the
/// driver's "turn" is written every frame; one line is enough).
class Animator final : public ComponentOf<Animator> {
public:
  std::vector<AnimatorParameter> parameters;

  void add_bool(std::string name, bool initial = false);
  void add_integer(std::string name, std::int32_t initial = 0);

  bool set_bool(std::string_view name, bool value);
  [[nodiscard]] bool get_bool(std::string_view name) const;
  bool set_integer(std::string_view name, std::int32_t value);
  [[nodiscard]] std::int32_t get_integer(std::string_view name) const;
  /// The parameter of that name and kind, or nullptr.
  [[nodiscard]] const AnimatorParameter* find(std::string_view name, AnimatorParameterKind kind) const;

  static constexpr auto fields() {
    return std::tuple{field("parameters", &Animator::parameters),
                      field("complained", &Animator::complained_)};
  }

private:
  bool set_value(std::string_view name, AnimatorParameterKind kind, std::int32_t value);
  [[nodiscard]] std::int32_t value_of(std::string_view name, AnimatorParameterKind kind) const;
  void report_missing(std::string_view name, AnimatorParameterKind kind, std::string_view action) const;
  mutable bool complained_ = false; ///< a missing parameter was logged
};

} // namespace tav
