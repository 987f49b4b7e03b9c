/*
 * Keeps a texture of summed lamp light for a square of ground that follows the view. update snaps
 * the focus to a grid and, only when the square or the lamps change, adds the lamps into sums_,
 * packs the sums into pixels_ and uploads them. bind and area then hand over the texture and the
 * place it covers, so both belong after update. The constructor, the destructor, update and bind
 * call OpenGL and need its context current.
 */
#include "client/light_pools.hpp"

#include "client/scene_shaders.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
// The height of the road's top, where the pools are worked out.
constexpr float ground = 0.1F;

// Rounds to the nearest byte after dividing by headroom: light of 1.0 becomes 0.5 * 255 + 0.5 =
// 128, and 2.0 or more becomes 255.
std::uint8_t to_byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v / LightPools::headroom, 0.0F, 1.0F) * 255.0F + 0.5F);
}

/// What `lamp` gives a face turned up at `p`: the same as the fragment shader's lights' loop.
Vec3 lamp_light(const SceneLight& lamp, Vec3 p) {
  const Vec3 d = lamp.at - p;
  // The floor avoids a division by zero when the point lies at the lamp itself.
  const float d2 = std::max(glm::dot(d, d), 1e-4F);
  const Vec3 to_light = d / std::sqrt(d2);
  // Squaring eases the light out to 0 at the lamp's range; at half the range it is 0.75 * 0.75 =
  // 0.5625.
  float fade = std::max(1.0F - d2 / (lamp.range * lamp.range), 0.0F);
  fade *= fade;
  const float cone =
      std::clamp((glm::dot(-to_light, lamp.direction) - lamp.cone) * shaders::cone_softness, 0.0F, 1.0F);
  const float wrap = std::clamp(to_light.y * 0.6F + 0.4F, 0.0F, 1.0F);
  return Vec3{lamp.color.r, lamp.color.g, lamp.color.b} * (fade * cone * wrap);
}
} // namespace

LightPools::LightPools() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texels, texels, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  // Only level 0 is uploaded, so this filter must be one without mipmaps; with OpenGL's default
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The outermost texels stay dark, so beyond the square no lamp shines.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

LightPools::~LightPools() { glDeleteTextures(1, &texture_); }

Vec3 LightPools::light_at(std::span<const SceneLight> lamps, float x, float z) {
  Vec3 sum{0.0F};
  for (const SceneLight& lamp : lamps) {
    sum += lamp_light(lamp, {x, ground, z});
  }
  return sum;
}

void LightPools::update(std::span<const SceneLight> lamps, bool lamps_changed, Vec3 focus) {
  const float x = std::round(focus.x / step) * step;
  const float z = std::round(focus.z / step) * step;
  // filled_ forces the first fill: a first centre of 0, 0 equals the initial members and would
  // otherwise be taken as done.
  if (filled_ && !lamps_changed && x == centre_x_ && z == centre_z_) {
    return;
  }
  centre_x_ = x;
  centre_z_ = z;
  filled_ = true;
  std::vector<Vec3>& sums = sums_;
  sums.assign(static_cast<std::size_t>(texels * texels), Vec3{0.0F});
  const float west = x - half_side;
  const float south = z - half_side;
  for (const SceneLight& lamp : lamps) {
    // Only the texels within its range, and never the outermost ring.
    const auto first = [&](float from) {
      return std::max(static_cast<int>(std::floor((from - lamp.range) / texel)), 1);
    };
    const auto last = [&](float from) {
      return std::min(static_cast<int>(std::ceil((from + lamp.range) / texel)), texels - 2);
    };
    // A lamp too far outside the square gets a last index below its first, so the loops skip it.
    const int i0 = first(lamp.at.x - west);
    const int i1 = last(lamp.at.x - west);
    const int j0 = first(lamp.at.z - south);
    const int j1 = last(lamp.at.z - south);
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        const Vec3 p{west + (static_cast<float>(i) + 0.5F) * texel, ground,
                     south + (static_cast<float>(j) + 0.5F) * texel};
        sums[static_cast<std::size_t>(j * texels + i)] += lamp_light(lamp, p);
      }
    }
  }
  for (std::size_t k = 0; k < sums.size(); ++k) {
    pixels_[4 * k] = to_byte(sums[k].x);
    pixels_[4 * k + 1] = to_byte(sums[k].y);
    pixels_[4 * k + 2] = to_byte(sums[k].z);
    pixels_[4 * k + 3] = 255;
  }
  // This leaves the active unit with no 2D texture, so calling update after bind can undo a
  // binding on unit 0.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texels, texels, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

void LightPools::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
}

std::array<float, 3> LightPools::area() const {
  return {centre_x_ - half_side, centre_z_ - half_side, 1.0F / (2.0F * half_side)};
}

} // namespace tav::client
