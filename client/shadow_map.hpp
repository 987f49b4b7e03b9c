#pragma once
// The sun's shadow map: the depth of what the sun sees over a square of the
// ground round where the view looks, drawn each frame before the scene. Its
// square moves in whole texels, so still shadows do not shimmer as the
// camera follows the taxi. Small enough for the software renderer: one
// depth texture, compared in the lookup with two-by-two filtering.

#include "platform/math.hpp"

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

namespace tav::client {

class ShadowMap {
public:
  static constexpr int texels = 512;
  static constexpr float half_side = 30.0F; ///< metres from the square's centre to its edge

  ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  /// The sun's view and projection for a square round `focus`, the sun shining towards -`to_sun`.
  [[nodiscard]] static glm::mat4 fit(Vec3 to_sun, Vec3 focus);

  /// Draws into the map from now on: bound, cleared, its viewport set.
  void begin() const;
  /// Back to the window's framebuffer.
  static void end();
  void bind(GLenum unit) const;

private:
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
};

} // namespace tav::client
