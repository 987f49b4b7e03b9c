#include "client/scene_renderer.hpp"

#include "client/view_camera.hpp"
#include "platform/object.hpp"
#include "platform/vehicle.hpp"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tav::client {

namespace {
constexpr float fog_start = 15.0F;
constexpr float fog_end = 140.0F;
// Just above the road surface, so a shadow covers the lines it crosses.
constexpr float shadow_height = 0.075F;

const char* const lit_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
out vec3 world_normal;
out vec3 world_position;
void main() {
  vec4 p = model * vec4(position, 1.0);
  world_position = p.xyz;
  world_normal = normal_matrix * normal;
  gl_Position = view_projection * p;
}
)";

const char* const lit_fragment = R"(#version 330 core
in vec3 world_normal;
in vec3 world_position;
uniform vec3 albedo;
uniform vec3 to_sun;
uniform vec3 sun;
uniform vec3 ambient;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform vec2 fog_range;
uniform int fog;
out vec4 colour;
void main() {
  vec3 n = normalize(world_normal);
  float lambert = max(dot(n, to_sun), 0.0);
  // A little light from the sky above even on faces turned from the sun.
  float sky = 0.75 + 0.25 * n.y;
  vec3 c = albedo * (ambient * 0.42 * sky + sun * 0.68 * lambert);
  if (fog == 1) {
    float d = distance(world_position, eye);
    c = mix(c, fog_colour, clamp((d - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0));
  }
  colour = vec4(c, 1.0);
}
)";

const char* const blob_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 view_projection;
out vec2 local;
void main() {
  local = position.xz * 2.0;
  gl_Position = view_projection * model * vec4(position, 1.0);
}
)";

const char* const blob_fragment = R"(#version 330 core
in vec2 local;
out vec4 colour;
void main() {
  float r = length(local);
  colour = vec4(0.0, 0.0, 0.0, 0.55 * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

void set_vec3(const GlShader& s, const char* name, Vec3 v) { glUniform3f(s.uniform(name), v.x, v.y, v.z); }
void set_vec3(const GlShader& s, const char* name, Color c) { glUniform3f(s.uniform(name), c.r, c.g, c.b); }

struct Sun {
  Vec3 to_sun{0.3F, 0.8F, 0.2F};
  Color color = white;
};

Sun find_sun(const World& world) {
  Sun sun;
  sun.to_sun = glm::normalize(sun.to_sun);
  if (const Light* light = world.find_first<Light>()) {
    sun.to_sun = -(light->object().world_rotation() * Vec3{0.0F, 0.0F, 1.0F});
    const float i = std::max(light->intensity, 0.0F);
    sun.color = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0F};
  }
  return sun;
}
} // namespace

SceneRenderer::SceneRenderer() : lit_(lit_vertex, lit_fragment), blob_(blob_vertex, blob_fragment) {}

void SceneRenderer::collect(const World& world) {
  parts_.clear();
  blobs_.clear();
  for (const MeshRenderer* renderer : world.find_all<MeshRenderer>()) {
    if (!renderer->enabled()) {
      continue;
    }
    const Object& object = renderer->object();
    const glm::mat4 to_world = world_matrix(object);
    object_parts_.clear();
    mesh_parts(object, *renderer, object_parts_);
    for (MeshPart& part : object_parts_) {
      part.local = to_world * part.local;
      parts_.push_back(part);
    }
    if (object.get<VehicleController>() != nullptr) {
      // Flat on the ground under the body, turned with its heading only.
      const Vec3 at = object.world_position();
      const Vec3 ahead = object.world_rotation() * Vec3{0.0F, 0.0F, 1.0F};
      const float yaw = std::atan2(ahead.x, ahead.z);
      glm::mat4 m = glm::translate(glm::mat4{1.0F}, Vec3{at.x, shadow_height, at.z});
      m = glm::rotate(m, yaw, Vec3{0.0F, 1.0F, 0.0F});
      blobs_.push_back({glm::scale(m, Vec3{renderer->size.x * 1.5F, 1.0F, renderer->size.z * 1.3F})});
    }
  }
}

void SceneRenderer::draw(Process& process, int width, int height) {
  const World& world = process.world();
  const RenderSettings& settings = process.render();
  const ViewCamera view =
      view_camera(world, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  const glm::mat4 view_projection = view.projection * view.view;
  collect(world);

  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE); // a masked depth buffer is not cleared either
  glClear(GL_DEPTH_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  const SkyColors sky = sky_colors(settings);
  sky_.draw_sky(view, sky);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  const Sun sun = find_sun(world);
  lit_.use();
  glUniformMatrix4fv(lit_.uniform("view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  set_vec3(lit_, "to_sun", sun.to_sun);
  set_vec3(lit_, "sun", sun.color);
  set_vec3(lit_, "ambient", settings.ambient_sky_color);
  set_vec3(lit_, "eye", view.eye);
  set_vec3(lit_, "fog_colour", settings.fog_color);
  glUniform2f(lit_.uniform("fog_range"), fog_start, fog_end);
  glUniform1i(lit_.uniform("fog"), settings.fog ? 1 : 0);
  const GLint model = lit_.uniform("model");
  const GLint normal_matrix = lit_.uniform("normal_matrix");
  const GLint albedo = lit_.uniform("albedo");
  for (const MeshPart& part : parts_) {
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(part.local));
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(part.local));
    glUniformMatrix3fv(normal_matrix, 1, GL_FALSE, glm::value_ptr(n));
    glUniform3f(albedo, part.color.r, part.color.g, part.color.b);
    meshes_.draw(part.mesh);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!blobs_.empty()) {
    blob_.use();
    glUniformMatrix4fv(blob_.uniform("view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
    for (const Blob& blob : blobs_) {
      glUniformMatrix4fv(blob_.uniform("model"), 1, GL_FALSE, glm::value_ptr(blob.model));
      meshes_.draw(UnitMesh::plane);
    }
  }
  glEnable(GL_PROGRAM_POINT_SIZE);
  sky_.draw_weather(view, precipitation(world), static_cast<float>(process.clock().time()), sun.color);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

} // namespace tav::client
