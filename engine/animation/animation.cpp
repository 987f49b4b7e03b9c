/*
 * Keeps the state of animations without drawing them: which clip plays and since when, and the
 * named parameters of an animator. A clip's position is not advanced frame by frame but worked out
 * from the process clock when time is asked for. Animator reads and writes look parameters up by
 * name and kind together, and a miss changes nothing.
 */
#include "platform/animation.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tav {

// [SECTION] clips

void ClipAnimation::add_clip(std::string name, float length, bool loop) {
  clips.push_back({std::move(name), length, loop});
}

// With duplicate names the first clip added wins. The pointer leads into clips itself, so do not
// hold it while that list changes.
const AnimationClip* ClipAnimation::find_clip(std::string_view name) const {
  const auto it =
      std::find_if(clips.begin(), clips.end(), [name](const AnimationClip& c) { return c.name == name; });
  return it == clips.end() ? nullptr : &*it;
}

bool ClipAnimation::play(std::string_view name) {
  if (find_clip(name) == nullptr) {
    process().log().line("ClipAnimation: " + object().path() + " has no clip \"" + std::string(name) +
                         "\"; " +
                         (playing_.empty() ? std::string("it stays still") : "\"" + playing_ + "\" goes on"));
    return false;
  }
  // Asking for the clip already playing succeeds without restarting it, even when a non-looping
  // clip has reached its end. To start it over, call stop first.
  if (playing_ != name) {
    playing_ = std::string(name);
    started_at_ = process().clock().time();
  }
  return true;
}

void ClipAnimation::stop() { playing_.clear(); }

// A stopped animation, a clip no longer in the list and a length of zero or less all give 0. With
// a length of 2 and 5 seconds elapsed, a looping clip stands at 1 and a non-looping one rests at
// 2.
float ClipAnimation::time() const {
  const AnimationClip* clip = playing_.empty() ? nullptr : find_clip(playing_);
  if (clip == nullptr) {
    return 0.0F;
  }
  const double elapsed = std::max(process().clock().time() - started_at_, 0.0);
  const double length = std::max(static_cast<double>(clip->length), 0.0);
  // Must come before the fmod below, which gives NaN for a zero length.
  if (length <= 0.0) {
    return 0.0F;
  }
  return static_cast<float>(clip->loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void ClipAnimation::on_create() {
  // A clip started before creation is kept rather than replaced by the default.
  if (!default_clip.empty() && playing_.empty()) {
    play(default_clip);
  }
}

// [SECTION] animators

namespace {
std::string_view kind_name(AnimatorParameterKind kind) {
  // Relies on the names being listed in the order of the enum's values.
  return EnumNames<AnimatorParameterKind>::names.at(static_cast<std::size_t>(kind));
}

/// The parameter of that name and kind in `list` (const or not), or nullptr.
template <class List> auto* find_in(List& list, std::string_view name, AnimatorParameterKind kind) {
  // Kind is part of the match, so a boolean and an integer may share a name without being
  // confused.
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.kind == kind && p.name == name; });
  return it == list.end() ? nullptr : &*it;
}
} // namespace

void Animator::add_bool(std::string name, bool initial) {
  parameters.push_back({std::move(name), AnimatorParameterKind::boolean, initial ? 1 : 0});
}

void Animator::add_integer(std::string name, std::int32_t initial) {
  parameters.push_back({std::move(name), AnimatorParameterKind::integer, initial});
}

const AnimatorParameter* Animator::find(std::string_view name, AnimatorParameterKind kind) const {
  return find_in(parameters, name, kind);
}

void Animator::report_missing(std::string_view name, AnimatorParameterKind kind,
                              std::string_view action) const {
  // One flag covers reads and writes of all names, so a miss repeated every frame does not flood
  // the log.
  if (!complained_) {
    complained_ = true;
    process().log().line("Animator: " + object().path() + " has no " + std::string(kind_name(kind)) +
                         " parameter \"" + std::string(name) + "\" to " + std::string(action) +
                         "; nothing changes (further misses on this animator are not logged)");
  }
}

bool Animator::set_value(std::string_view name, AnimatorParameterKind kind, std::int32_t value) {
  AnimatorParameter* p = find_in(parameters, name, kind);
  if (p == nullptr) {
    report_missing(name, kind, "set");
    return false;
  }
  p->value = value;
  return true;
}

// A missing parameter reads as 0, which get_bool turns into false; callers cannot tell that from a
// stored 0.
std::int32_t Animator::value_of(std::string_view name, AnimatorParameterKind kind) const {
  const AnimatorParameter* p = find(name, kind);
  if (p == nullptr) {
    report_missing(name, kind, "read");
    return 0;
  }
  return p->value;
}

bool Animator::set_bool(std::string_view name, bool value) {
  // Booleans are stored as 1 or 0 in the same integer field that integer parameters use.
  return set_value(name, AnimatorParameterKind::boolean, value ? 1 : 0);
}

bool Animator::get_bool(std::string_view name) const {
  return value_of(name, AnimatorParameterKind::boolean) != 0;
}

bool Animator::set_integer(std::string_view name, std::int32_t value) {
  return set_value(name, AnimatorParameterKind::integer, value);
}

std::int32_t Animator::get_integer(std::string_view name) const {
  return value_of(name, AnimatorParameterKind::integer);
}

} // namespace tav
