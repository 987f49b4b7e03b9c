#pragma once
// The sun's shadow map: the depth of what the sun sees over a square of the
// ground round where the view looks. What stands still is drawn into a map
// of its own only when the view has gone far enough that its square no
// longer covers what the frame needs, or when the scenery or the sun
// changed; each frame starts from a copy of it and adds what moves, so the
// software renderer does not push the town's triangles through the sun's
// view every frame. Squares sit on whole texels, so still shadows do not
// shimmer as the camera follows the taxi. One depth texture is read, compared
// in the lookup with two-by-two filtering.

#include "platform/math.hpp"

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <optional>

namespace tav::client {

/// Where the still map was drawn: under which sun, round which point (in the sun's view).
struct SunSquare {
  Vec3 to_sun{0.0F, 1.0F, 0.0F}; ///< unit
  Vec3 centre{0.0F};

  [[nodiscard]] static SunSquare round(Vec3 to_sun, Vec3 focus);
  /// Whether a frame round `focus`, under a sun towards `to_sun`, finds in this square all it needs.
  [[nodiscard]] bool holds(Vec3 to_sun, Vec3 focus) const;
};

class ShadowMap {
public:
  static constexpr int texels = 1024;
  static constexpr float half_side = 60.0F; ///< metres from the square's centre to its edge
  /// What moves casts its shadow within this of the view's focus: the taxi, the street round it.
  static constexpr float moving_reach = 30.0F;

  ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  /// The sun's view and projection for a square `half` metres round `focus`, the sun shining towards
  /// -`to_sun`.
  [[nodiscard]] static glm::mat4 fit(Vec3 to_sun, Vec3 focus, float half);

  /// Whether the still map holds what a frame round `focus` needs under a sun towards `to_sun`.
  [[nodiscard]] bool covers(Vec3 to_sun, Vec3 focus) const {
    return still_square_ && still_square_->holds(to_sun, focus);
  }
  /// The still map must be drawn again before it is used: the scenery changed.
  void forget() { still_square_.reset(); }
  /// Draws the still scenery from now on: a square round `focus`, bound, cleared, its viewport set.
  void begin_still(Vec3 to_sun, Vec3 focus);
  /// Draws this frame's map from now on: the still map copied in, bound, its viewport set.
  void begin_frame() const;
  /// Back to the window's framebuffer.
  static void end();
  void bind(GLenum unit) const;
  /// The sun's view and projection both maps are drawn with.
  [[nodiscard]] const glm::mat4& sun_view() const { return sun_view_; }

private:
  struct Target {
    GLuint framebuffer = 0;
    GLuint depth = 0;
  };
  static Target make_target();
  static void release(Target& target);

  Target still_;
  Target frame_;
  glm::mat4 sun_view_{1.0F};
  std::optional<SunSquare> still_square_; ///< none until drawn, or once the scenery changed
};

} // namespace tav::client
