#include "client/shadow_map.hpp"

#include "client/gl_profile.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace tav::client {

namespace {
// How far along the sunlight the map reaches: taller than any building.
constexpr float depth_reach = 160.0F;
} // namespace

ShadowMap::ShadowMap() {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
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
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum no_colour = GL_NONE;
  glDrawBuffers(1, &no_colour);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

glm::mat4 ShadowMap::fit(Vec3 to_sun, Vec3 focus) {
  const Vec3 toward = glm::normalize(to_sun);
  const Vec3 up = std::abs(toward.y) > 0.99F ? Vec3{0.0F, 0.0F, 1.0F} : Vec3{0.0F, 1.0F, 0.0F};
  // The sun's view is fixed by its direction alone; the square slides within it. Left-handed like the
  // game's world, so faces wind as they do in the main view.
  const glm::mat4 view = glm::lookAtLH(toward * depth_reach, Vec3{0.0F}, up);
  const Vec3 centre{view * glm::vec4(focus, 1.0F)};
  const float texel = 2.0F * half_side / static_cast<float>(texels);
  const float x = std::round(centre.x / texel) * texel;
  const float y = std::round(centre.y / texel) * texel;
  // Depth from the sun's side of the world to well beyond the focus.
  const glm::mat4 projection = glm::orthoLH_NO(x - half_side, x + half_side, y - half_side, y + half_side,
                                               centre.z - depth_reach, centre.z + depth_reach);
  return projection * view;
}

void ShadowMap::begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, texels, texels);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void ShadowMap::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
}

} // namespace tav::client
