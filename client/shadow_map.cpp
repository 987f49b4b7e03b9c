#include "client/shadow_map.hpp"

#include "client/gl_profile.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::client {

namespace {
// How far along the sunlight the map reaches: taller than any building.
constexpr float depth_reach = 160.0F;
// A sun turned by more than this (the cosine between its directions) needs the still map drawn again.
constexpr float same_sun = 0.9999F;

glm::mat4 sun_look(Vec3 to_sun) {
  const Vec3 toward = glm::normalize(to_sun);
  const Vec3 up = std::abs(toward.y) > 0.99F ? Vec3{0.0F, 0.0F, 1.0F} : Vec3{0.0F, 1.0F, 0.0F};
  // The sun's view is fixed by its direction alone; the square slides within it. Left-handed like the
  // game's world, so faces wind as they do in the main view.
  return glm::lookAtLH(toward * depth_reach, Vec3{0.0F}, up);
}
} // namespace

ShadowMap::Target ShadowMap::make_target() {
  Target t;
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Beyond the map's square the sun shines: its border is the farthest depth
  // (where the profile has borders; else the map's edge texels stand in).
  if constexpr (gl_profile::has_border_clamp) {
#if defined(GL_CLAMP_TO_BORDER)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const std::array<GLfloat, 4> farthest{1.0F, 1.0F, 1.0F, 1.0F};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest.data());
#endif
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  const GLenum no_colour = GL_NONE;
  glDrawBuffers(1, &no_colour);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

void ShadowMap::release(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.depth);
  target = {};
}

ShadowMap::ShadowMap() : still_(make_target()), frame_(make_target()) {}

ShadowMap::~ShadowMap() {
  release(frame_);
  release(still_);
}

glm::mat4 ShadowMap::fit(Vec3 to_sun, Vec3 focus, float half) {
  const glm::mat4 view = sun_look(to_sun);
  const Vec3 centre{view * glm::vec4(focus, 1.0F)};
  const float texel = 2.0F * half_side / static_cast<float>(texels);
  const float x = std::round(centre.x / texel) * texel;
  const float y = std::round(centre.y / texel) * texel;
  // Depth from the sun's side of the world to well beyond the focus.
  const glm::mat4 projection =
      glm::orthoLH_NO(x - half, x + half, y - half, y + half, centre.z - depth_reach, centre.z + depth_reach);
  return projection * view;
}

SunSquare SunSquare::round(Vec3 to_sun, Vec3 focus) {
  const Vec3 toward = glm::normalize(to_sun);
  return {toward, Vec3{sun_look(toward) * glm::vec4(focus, 1.0F)}};
}

bool SunSquare::holds(Vec3 to_sun, Vec3 focus) const {
  if (glm::dot(glm::normalize(to_sun), this->to_sun) < same_sun) {
    return false;
  }
  // A ground point within moving_reach of the focus lies as near it in the sun's view, which only
  // shortens distances: the square must hold the focus's square whole.
  const Vec3 at{sun_look(this->to_sun) * glm::vec4(focus, 1.0F)};
  const float room = ShadowMap::half_side - ShadowMap::moving_reach;
  return std::abs(at.x - centre.x) <= room && std::abs(at.y - centre.y) <= room &&
         std::abs(at.z - centre.z) <= 0.5F * depth_reach;
}

TexelRect TexelRect::joined(const TexelRect& other) const {
  if (empty()) {
    return other;
  }
  if (other.empty()) {
    return *this;
  }
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

TexelRect ShadowMap::moving_texels(const glm::mat4& sun_view, Vec3 focus) {
  const glm::vec4 at = sun_view * glm::vec4(focus, 1.0F);
  // The projection is orthographic: clip space is the map's square, -1 to 1.
  const float per_metre = static_cast<float>(texels) / (2.0F * half_side);
  const float x = (at.x * 0.5F + 0.5F) * static_cast<float>(texels);
  const float y = (at.y * 0.5F + 0.5F) * static_cast<float>(texels);
  const float reach = moving_reach * per_metre + 1.0F;
  const auto within = [](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, texels); };
  return {within(x - reach), within(y - reach), within(std::ceil(x + reach)), within(std::ceil(y + reach))};
}

void ShadowMap::begin_still(Vec3 to_sun, Vec3 focus) {
  stale_ = {0, 0, texels, texels};
  still_square_ = SunSquare::round(to_sun, focus);
  sun_view_ = fit(still_square_->to_sun, focus, half_side);
  glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer);
  glViewport(0, 0, texels, texels);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::begin_frame(Vec3 focus) {
  const TexelRect now = moving_texels(sun_view_, focus);
  const TexelRect copy = stale_.joined(now);
  if (!copy.empty()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.framebuffer);
    glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  glViewport(0, 0, texels, texels);
  // What moves is drawn within its square only, so next frame knows what to copy back.
  glEnable(GL_SCISSOR_TEST);
  glScissor(now.x0, now.y0, now.x1 - now.x0, now.y1 - now.y0);
  stale_ = now;
}

void ShadowMap::end() {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, frame_.depth);
  glActiveTexture(GL_TEXTURE0);
}

} // namespace tav::client
