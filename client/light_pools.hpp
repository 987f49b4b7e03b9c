#pragma once
// The street lamps' light on the town, as a texture over the ground round
// the view. Lamps stand still, so their summed light is worked out on the
// CPU once, when the square moves on or the lamps change, and a pixel reads
// it in one lookup instead of summing every lamp: the software renderer runs
// a lights' loop for every pixel it shades. The pool is what the lamps give a
// face turned up at road height; the fragment shader gives it to whatever
// stands there up to the lamps' height, so walls and cars under a lamp are
// lit and what rises above the lamps is not.

#include "client/mesh_parts.hpp"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tav::client {

class LightPools {
public:
  static constexpr int texels = 128;
  static constexpr float texel = 1.0F;                      ///< metres
  static constexpr float half_side = 0.5F * texel * texels; ///< metres from the centre to an edge
  static constexpr float step = 16.0F;                      ///< the square moves in steps this long
  /// Light as stored is this many times smaller than light as summed, so bright overlaps are not cut.
  static constexpr float headroom = 2.0F;

  LightPools();
  LightPools(const LightPools&) = delete;
  LightPools& operator=(const LightPools&) = delete;
  ~LightPools();

  /// Brings the texture to the square round `focus`, summing `lamps` again when the square moved or
  /// `lamps_changed`.
  void update(std::span<const SceneLight> lamps, bool lamps_changed, Vec3 focus);
  void bind(GLenum unit) const;
  /// The square's west-south corner (x, z) and one over its side, as the shader takes them.
  [[nodiscard]] std::array<float, 3> area() const;
  /// The light (before `headroom`) summed at the ground point (`x`, `z`): for tests.
  [[nodiscard]] static Vec3 light_at(std::span<const SceneLight> lamps, float x, float z);

private:
  GLuint texture_ = 0;
  float centre_x_ = 0.0F;
  float centre_z_ = 0.0F;
  bool filled_ = false;
  std::vector<Vec3> sums_; ///< reused
  std::array<std::uint8_t, 4 * texels * texels> pixels_{};
};

} // namespace tav::client
