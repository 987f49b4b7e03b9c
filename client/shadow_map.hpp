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

/// Texels of a map from (x0, y0) up to but not including (x1, y1).
struct TexelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  /// The smallest rect holding both.
  [[nodiscard]] TexelRect joined(const TexelRect& other) const;
  friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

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
  /// Draws this frame's map from now on, what moves round `focus` only: bound, its viewport set, drawing
  /// held to the texels of that square, and as much of the still map copied in as what moved last frame
  /// left behind and this frame may draw on.
  void begin_frame(Vec3 focus);
  /// Back to the window's framebuffer.
  static void end();
  /// The texels of the square moving_reach round `focus` under `sun_view`, a texel more on each side,
  /// within the map.
  [[nodiscard]] static TexelRect moving_texels(const glm::mat4& sun_view, Vec3 focus);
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
  /// Where the frame's map may differ from the still map: what moved was drawn there last frame. The whole
  /// map once the still map is drawn again.
  TexelRect stale_{0, 0, texels, texels};
};

} // namespace tav::client
